# Front door: `make run` plays the game, `make test` builds with sanitizers and runs every test.
JOBS ?= $(shell nproc)
DEV := build/dev
REL := build/release
GAME := $(REL)/bin/crocodile

.PHONY: all deps build run test bench format clean

all: build

deps:
	@bash scripts/install-deps.sh

$(REL)/build.ninja: CMakeLists.txt CMakePresets.json
	cmake --preset release

build: deps
	@[ -f $(REL)/build.ninja ] || cmake --preset release
	cmake --build $(REL) -j $(JOBS)

# With a display: the window. Without one: the headless demo — the autopilot plays from a fresh
# profile, one JSON progress line per level, until a level is lost or five are won.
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

bench: build
	@for b in $(REL)/bin/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf build
