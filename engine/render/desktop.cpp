/*
 * Opens an SDL window with an OpenGL 3.3 core context, turns SDL events into input, and draws the
 * scene with the UI over it, or a movie frame in place of both. PumpEvents hands queued events to
 * HandleEvent, which feeds the DeviceInput that Open registers as an input source. RenderFrame and
 * Screenshot share DrawFrame and differ in the framebuffer they bind before it. PlayVideo runs its
 * own loop and holds up its caller until the movie ends. The state lives in Impl, where a non-null
 * window means open, and Destroy undoes a finished Open as well as one that failed half-way.
 */
#include "engine/render/desktop.h"

#include "engine/core/application.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/desktop_input.h"
#include "engine/render/gl_imgui.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_video.h"
#include "engine/render/ui_painter.h"
#include "engine/services/video.h"
#include "engine/ui/event_system.h"

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds: SDL keeps a session-bus connection (screensaver inhibit) until exit, and
// libdbus drops its pointer to one buffer then. Not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace engine {

struct Desktop::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ImGuiContext* imgui = nullptr;
  // SDL subsystem flags that Destroy must quit again; stays 0 when gamepad support did not start.
  Uint32 subsystems = 0;
  gl::SceneRenderer scene;
  gl::ImGuiRenderer ui;
  gl::UiPainter painter;
  gl::VideoPresenter video;
  bool playingVideo = false;  // frames show the movie, not the scene
  DeviceInput input;
  std::vector<SDL_GameController*> pads;
  // Performance counter at the last UI frame; 0 means none was drawn yet.
  Uint64 lastDraw = 0;

  // Size in pixels, at least 1x1, so that Screenshot never asks for an empty renderbuffer or
  // picture.
  void DrawableSize(int* w, int* h) const {
    SDL_GL_GetDrawableSize(window, w, h);
    *w = std::max(*w, 1);
    *h = std::max(*h, 1);
  }
  void SyncScreen() {
    int w, h;
    DrawableSize(&w, &h);
    if (w != Screen::width() || h != Screen::height()) Screen::SetSize(w, h);
  }
  // Mouse events count window units from the top left. In a 1280x720 window with a 2560x1440
  // drawable, (100, 50) becomes x = 200 and y = 1440 - 100 = 1340.
  Vector2 ToScreen(int x, int y) const {
    int ww, wh, dw, dh;
    SDL_GetWindowSize(window, &ww, &wh);
    DrawableSize(&dw, &dh);
    return WindowToScreen(float(x), float(y), ww, wh, dw, dh);
  }
  void DrawFrame(int w, int h);
  void HandleEvent(const SDL_Event& e, bool* open);
  void OpenPad(int index);
  void ReadStick(SDL_JoystickID which);
  void Destroy();
};

namespace {

// Lower-cases SDL's name to match the binding table: "Left Shift" becomes "left shift". The lambda
// takes unsigned char because tolower is undefined for negative values.
std::string KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return name;
}

// Sint16 runs from -32768 to 32767: the top maps to exactly 1, and the clamp catches the bottom,
// which would fall just below -1.
float AxisValue(Sint16 v) { return std::max(-1.0f, float(v) / 32767.0f); }

}  // namespace

// Draws into whichever framebuffer is bound; the caller has already made the context current.
// During a movie it returns before ImGui starts a frame, so lastDraw stays as it was.
void Desktop::Impl::DrawFrame(int w, int h) {
  if (playingVideo) {
    video.Draw(w, h);
    return;
  }
  scene.Draw(w, h);

  Uint64 now = SDL_GetPerformanceCounter();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(float(w), float(h));
  // ImGui needs a positive step after its first frame. A screenshot taken right after a frame may
  // leave almost no time between the two, so the step is at least 0.1 ms.
  io.DeltaTime = lastDraw ? std::max(1e-4f, float(double(now - lastDraw) / double(SDL_GetPerformanceFrequency()))) : 1.0f / 60.0f;
  lastDraw = now;
  // Done before painting: a texture freed after Paint could still be named in the draw list.
  ui.SweepTextures();
  ImGui::NewFrame();
  painter.Paint(ImGui::GetBackgroundDrawList(), float(h),
                [this](std::string_view name, ImTextureID* id, Vector2* size) { return ui.FindTexture(name, id, size); });
  ImGui::Render();
  ui.Render(ImGui::GetDrawData(), w, h);
}

void Desktop::Impl::OpenPad(int index) {
  if (!SDL_IsGameController(index)) return;
  if (SDL_GameController* pad = SDL_GameControllerOpen(index)) {
    pads.push_back(pad);
    Log::Infof("render: gamepad \"{}\" connected", SDL_GameControllerName(pad));
  }
}

// Reads both axes although an event reports one, because PadStick applies its dead zone to the
// length of the whole vector.
void Desktop::Impl::ReadStick(SDL_JoystickID which) {
  SDL_GameController* pad = SDL_GameControllerFromInstanceID(which);
  if (!pad) return;
  float x = AxisValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
  float y = AxisValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
  input.PadStick(x, -y);  // the pad's y grows downwards
}

void Desktop::Impl::HandleEvent(const SDL_Event& e, bool* open) {
  switch (e.type) {
    case SDL_QUIT: *open = false; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) *open = false;
      else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncScreen();
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Releases after this point may go to the other window, so the input is let go now rather
        // than waiting for them.
        input.ReleaseAll();
        Application::PostSystemPause(true);  // the player went to another window: the system's pause
      } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        Application::PostSystemPause(true);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
        Application::PostSystemPause(false);
      }
      break;
    case SDL_KEYDOWN:
      // DeviceInput ignores a key already held, but after ReleaseAll a repeat of that key would
      // count as a fresh press.
      if (!e.key.repeat) input.KeyDown(KeyName(e.key.keysym.sym));
      break;
    case SDL_KEYUP: input.KeyUp(KeyName(e.key.keysym.sym)); break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) input.MouseDown(ToScreen(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) input.MouseUp(ToScreen(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION: input.MouseMove(ToScreen(e.motion.x, e.motion.y)); break;
    // Here `which` is a device index; in the removal event below it is an instance ID.
    case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) {
        std::erase(pads, pad);
        SDL_GameControllerClose(pad);
        // An unplugged stick does not report its return to the centre, so the last push would
        // otherwise go on.
        input.PadStick(0, 0);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button));
      if (!name) break;
      // The prefix keeps pad buttons apart from keys: SDL calls the pad's A button "a", the same
      // as the lower-cased A key.
      std::string key = std::string("pad ") + name;
      if (e.type == SDL_CONTROLLERBUTTONDOWN) input.KeyDown(key);
      else input.KeyUp(key);
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) ReadStick(e.caxis.which);
      break;
    default: break;
  }
}

void Desktop::Impl::Destroy() {
  Input::RemoveSource(&input);
  if (context) {
    // The scene and the UI delete GL objects, which needs their context current, so this comes
    // before the context goes.
    SDL_GL_MakeCurrent(window, context);
    scene.Release();
    ui.Release();
  }
  if (imgui) ImGui::DestroyContext(imgui);
  imgui = nullptr;
  // Controllers are closed while their subsystem still runs; it is shut down last.
  for (SDL_GameController* pad : pads) SDL_GameControllerClose(pad);
  pads.clear();
  if (context) SDL_GL_DeleteContext(context);
  context = nullptr;
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  // Only the gamepads: video stays (see Open) and the audio backend keeps its own subsystem.
  if (subsystems) SDL_QuitSubSystem(subsystems);
  subsystems = 0;
}

Desktop::Desktop() : impl_(std::make_unique<Impl>()) {}
Desktop::~Desktop() { Close(); }

bool Desktop::isOpen() const { return impl_->window != nullptr; }

// Returns true at once when already open, ignoring the new options. Once window creation has been
// tried, each failure goes through Destroy, so that Open can be called again.
bool Desktop::Open(const DesktopOptions& options) {
  Impl& d = *impl_;
  if (d.window) return true;
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    Log::Info("render: no display; drawing off-screen");
  }
  // Video and the GL library stay up until the process exits: unloading the GL driver
  // strands its allocations (leak reports at exit), and a window opened again starts faster.
  static bool videoUp = false;
  if (!videoUp) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Errorf("render: cannot start video: {}", SDL_GetError());
      return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
      Log::Errorf("render: cannot load OpenGL: {}", SDL_GetError());
      // Undone here because videoUp stays false, so the next Open starts video afresh.
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return false;
    }
    videoUp = true;
  }
  // Gamepads are optional: a failure is logged and the window still opens.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) d.subsystems = SDL_INIT_GAMECONTROLLER;
  else Log::Infof("render: no gamepad support: {}", SDL_GetError());

  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  int w = std::clamp(options.width, 64, 16384), h = std::clamp(options.height, 64, 16384);
  d.window = SDL_CreateWindow("Crocodile Coast", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!d.window) {
    Log::Errorf("render: cannot open a {}x{} window: {}", w, h, SDL_GetError());
    d.Destroy();
    return false;
  }
  d.context = SDL_GL_CreateContext(d.window);
  if (!d.context || SDL_GL_MakeCurrent(d.window, d.context) != 0) {
    Log::Errorf("render: cannot create an OpenGL 3.3 core context: {}", SDL_GetError());
    d.Destroy();
    return false;
  }
  // epoxy returns major * 10 + minor, so 3.3 is 33, and 32 is logged as 3.2. It asks the current
  // context, so this has to follow SDL_GL_MakeCurrent.
  if (epoxy_gl_version() < 33) {
    Log::Errorf("render: OpenGL 3.3 is needed, the driver offers {}.{}", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
    d.Destroy();
    return false;
  }
  // Vsync is a wish: a refusal is logged if it was asked for, and does not stop Open.
  if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
    Log::Infof("render: no vsync: {}", SDL_GetError());
  Log::Infof("render: OpenGL {} on {} ({})", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver());

  IMGUI_CHECKVERSION();
  d.imgui = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the UI keeps no ImGui windows to remember
  io.LogFilename = nullptr;
  // Fonts come first because ui.Init uploads the font atlas; a font added later would not be in
  // that texture.
  d.painter.LoadFonts();
  if (!d.ui.Init() || !d.scene.Init() || !d.video.Init()) {
    Log::Error("render: cannot set up drawing");
    d.Destroy();
    return false;
  }

  SDL_StopTextInput();  // keys are controls here, not typing: no input-method composition
  for (int i = 0; i < SDL_NumJoysticks(); ++i) d.OpenPad(i);
  d.SyncScreen();
  // Registered after the last step that can fail. The source is held by address, so Destroy
  // removes it before Impl can go away.
  Input::PushSource(&d.input);
  EventSystem::Install();
  // The lambda keeps `this`, so Close clears the player again.
  Video::SetPlayer([this](const std::string& path, const VideoInfo&) { PlayVideo(path); });
  return true;
}

// Returns when the movie ends or the window is closed. A file that cannot be decoded is logged and
// skipped with nothing drawn.
void Desktop::PlayVideo(const std::string& path) {
  Impl& d = *impl_;
  if (!d.window) return;
  VideoDecoder decoder;
  std::string error;
  if (!decoder.Open(path, &error)) {
    Log::Infof("Video {}: cannot decode ({})", path, error);
    return;
  }
  SDL_GL_MakeCurrent(d.window, d.context);
  d.playingVideo = true;
  std::vector<unsigned char> rgba;
  double at = 0.0;
  const Uint64 start = SDL_GetTicks64();
  bool open = true;
  while (open && decoder.Next(rgba, at)) {
    // Frames are shown on their own times; the game waits meanwhile.
    const Uint64 due = start + static_cast<Uint64>(at * 1000.0);
    const Uint64 now = SDL_GetTicks64();
    // A frame at 0.5 s with start 10000 is due at 10500; at 10480 this waits 20 ms. A late frame
    // is shown at once, and since due times count from the start, delays do not add up.
    if (due > now) SDL_Delay(static_cast<Uint32>(due - now));
    d.video.Upload(rgba.data(), decoder.width(), decoder.height());
    // Resize events do not reach HandleEvent during a movie, so the size is checked for each
    // frame.
    d.SyncScreen();
    int w, h;
    d.DrawableSize(&w, &h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    d.video.Draw(w, h);
    SDL_GL_SwapWindow(d.window);
    Video::FramePresented(at);
    SDL_Event e;
    while (SDL_PollEvent(&e))  // only closing the window ends it early: no playback controls
      if (e.type == SDL_QUIT) open = false;
  }
  // The quit event was taken off the queue here and PumpEvents will not see it, so the wish to
  // quit is passed on through the engine.
  if (!open) Engine::Get().quitRequested = true;
  d.playingVideo = false;
  d.video.Forget();
}

// Empties the queue even after a close event. Also false when no window is open.
bool Desktop::PumpEvents() {
  Impl& d = *impl_;
  if (!d.window) return false;
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) d.HandleEvent(e, &open);
  return open;
}

void Desktop::RenderFrame() {
  Impl& d = *impl_;
  if (!d.window) return;
  SDL_GL_MakeCurrent(d.window, d.context);
  d.SyncScreen();
  int w, h;
  d.DrawableSize(&w, &h);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  d.DrawFrame(w, h);
  SDL_GL_SwapWindow(d.window);
}

RenderStats Desktop::renderStats() const { return impl_->scene.stats(); }

// Draws the frame again into its own renderbuffers, because the window's back buffer is undefined
// after a swap. This runs a whole DrawFrame, so it also moves ImGui on by one frame.
bool Desktop::Screenshot(const std::string& pngPath) {
  Impl& d = *impl_;
  if (!d.window) {
    Log::Error("render: a screenshot needs an open window");
    return false;
  }
  SDL_GL_MakeCurrent(d.window, d.context);
  d.SyncScreen();
  int w, h;
  d.DrawableSize(&w, &h);

  GLuint fbo = 0, rb[2] = {0, 0};
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(2, rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  std::vector<unsigned char> rgba(size_t(w) * size_t(h) * 4);
  if (ok) {
    d.DrawFrame(w, h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  }
  // Restoring and deleting happen whether or not the framebuffer was complete, which is why `ok`
  // is tested only afterwards.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(2, rb);
  glDeleteFramebuffers(1, &fbo);
  if (!ok) {
    Log::Error("render: the screenshot framebuffer is incomplete");
    return false;
  }

  // GL rows run bottom up; PNG rows top down. The picture is opaque.
  std::vector<unsigned char> rgb(size_t(w) * size_t(h) * 3);
  for (int y = 0; y < h; ++y) {
    // With h = 720, picture row 0 comes from GL row 719 and row 719 from GL row 0.
    const unsigned char* src = &rgba[size_t(h - 1 - y) * size_t(w) * 4];
    unsigned char* dst = &rgb[size_t(y) * size_t(w) * 3];
    for (int x = 0; x < w; ++x) std::copy_n(src + x * 4, 3, dst + x * 3);
  }
  // Encoded in memory and written here, so that a write that fails (a full disk) is seen: the
  // library's own file writer does not check its writes.
  std::string png;
  // The encoder passes its bytes through a plain function pointer, so the lambda captures nothing
  // and gets the string as `to`.
  auto append = [](void* to, void* data, int size) { static_cast<std::string*>(to)->append(static_cast<char*>(data), size_t(size)); };
  bool written = stbi_write_png_to_func(append, &png, w, h, 3, rgb.data(), w * 3) != 0;
  if (written) {
    std::ofstream out(pngPath, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closing flushes what is still buffered, so a failed write may show only now; the stream is
    // tested after it.
    out.close();
    written = static_cast<bool>(out);
  }
  if (!written) {
    Log::Errorf("render: cannot write the screenshot {}", pngPath);
    return false;
  }
  Log::Infof("render: screenshot {} ({}x{})", pngPath, w, h);
  return true;
}

// Does nothing when not open, so calling it before the destructor does is fine. The player goes
// first, as its callback leads back to this object.
void Desktop::Close() {
  if (impl_ && impl_->window) {
    Video::SetPlayer({});
    impl_->Destroy();
  }
}

}  // namespace engine
