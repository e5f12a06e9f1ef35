# Front door: `make run` plays the game, `make test` builds with sanitizers and runs every test.
JOBS ?= $(shell nproc)
DEV := build/dev
REL := build/release
GAME := $(REL)/bin/crocodile

FUZZ := build/fuzz
FUZZ_SECONDS ?= 60

SOAK_MINUTES ?= 30
KILLS ?= 1000

.PHONY: all deps build run test bench bench-desktop campaign fuzz soak format clean

all: build

deps:
	@bash scripts/install-deps.sh

$(REL)/build.ninja: CMakeLists.txt CMakePresets.json
	cmake --preset release

build: deps
	@[ -f $(REL)/build.ninja ] || cmake --preset release
	cmake --build $(REL) -j $(JOBS)

# With a display: the window. Without one: the headless demo — the autopilot plays from a fresh
# profile, one JSON progress line per level, for five levels.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(GAME); \
	else \
	  $(GAME) --headless --data-dir "$$(mktemp -d)" --script scripts/demo.script; \
	fi

test: deps
	@[ -f $(DEV)/build.ninja ] || cmake --preset dev
	cmake --build $(DEV) -j $(JOBS)
	ctest --test-dir $(DEV) -j $(JOBS) --output-on-failure
	@echo "== smoke run of the game (headless): the demo's first level =="
	$(DEV)/bin/crocodile --headless --data-dir "$$(mktemp -d)" --script scripts/smoke.script

# Each fuzz target for FUZZ_SECONDS, from its committed seeds; new finds go to build/fuzz/corpus,
# a crashing input to build/fuzz/crash-*.
fuzz: deps
	@[ -f $(FUZZ)/build.ninja ] || cmake --preset fuzz
	cmake --build $(FUZZ) -j $(JOBS)
	@for t in $(FUZZ)/bin/fuzz_*; do \
	  name=$${t##*/fuzz_}; mkdir -p $(FUZZ)/corpus/$$name; \
	  echo "== $$name for $(FUZZ_SECONDS) s"; \
	  $$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -artifact_prefix=$(FUZZ)/ \
	    $(FUZZ)/corpus/$$name tests/fuzz/corpus/$$name 2>$(FUZZ)/$$name.log \
	    || { tail -40 $(FUZZ)/$$name.log; exit 1; }; \
	  grep -E '^stat::number_of_executed_units' $(FUZZ)/$$name.log; \
	done

# The autopilot plays a whole episode headless from a fresh profile: one JSON line per level and
# a closing summary. SEED picks the run; EPISODE 1 career, 2 massacre, 3 kill race; RECORD=FILE
# also writes a replay file (crocodile --headless --replay FILE plays it back).
SEED ?= 1
EPISODE ?= 1
RECORD ?=
campaign: build
	@case "$(EPISODE)" in 1|2|3) ;; *) echo "EPISODE must be 1, 2 or 3" >&2; exit 2;; esac
	@$(GAME) --headless --data-dir "$$(mktemp -d)" --seed $(SEED) --log-level warning \
	  $(if $(RECORD),--record "$(RECORD)") --exec "$$(sed 's/\bEPISODE\b/$(EPISODE)/' scripts/campaign.script)"

# Long runs: SOAK_MINUTES of game time of the autopilot in every mode on the sanitizer build
# (no sanitizer or leak report) and on the release build (resident memory within 10 % of its
# value after a warm-up minute), then KILLS SIGKILLs of the release game while it saves.
soak: deps build
	@[ -f $(DEV)/build.ninja ] || cmake --preset dev
	cmake --build $(DEV) -j $(JOBS) --target crocodile
	SOAK_MINUTES=$(SOAK_MINUTES) bash tests/soak/soak.sh $(DEV)/bin/crocodile $(GAME)
	bash tests/crash/kill_during_saves.sh $(GAME) $(KILLS)

# Every benchmark, then one table of the headline figures (lines the programs mark SUMMARY|...).
bench: build
	@log=$$(mktemp); for b in $(REL)/bin/bench_*; do echo "== $$b"; \
	  case $$b in *desktop*) run="xvfb-run -a -s \"-screen 0 1280x720x24\" $$b";; *) run="$$b --benchmark_min_time=0.2";; esac; \
	  eval $$run | tee -a $$log | grep -v '^SUMMARY|'; done; \
	  echo "== summary"; printf '%-52s %10s  %s\n' figure value goal; \
	  grep '^SUMMARY|' $$log | awk -F'|' '{ printf "%-52s %10s  %s\n", $$2, $$3, $$4 }'; rm -f $$log

# The desktop frame alone, in a virtual 1280x720 display.
bench-desktop: build
	xvfb-run -a -s "-screen 0 1280x720x24" $(REL)/bin/bench_desktop_frame

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf build
