#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/hostkit/composer.h"
#include "platform/hostkit/crt.h"
#include "platform/hostkit/frame.h"
#include "platform/hostkit/realtime_host.h"
#include "platform/hostkit/scaler.h"
#include "platform/machine.h"
#include "platform/png.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/window_logic.h"

namespace platform {

namespace {

constexpr uint64_t FRAME_SLACK_US = 4000;  // how late a frame may be shown
// The shortest time between two looks at the events from pump, so that calling pump very often
// does not cost an SDL poll each time.
constexpr uint64_t EVENT_POLL_US = 1000;
constexpr uint64_t IDLE_LIMIT_US = 1000000;
constexpr uint64_t NOTICE_US = 3000000;
constexpr int DEFAULT_WIDTH = 1280;
constexpr int DEFAULT_HEIGHT = 960;
constexpr int DEFAULT_TEXTURE_LIMIT = 8192;
constexpr int SCALE_LIMIT = 1 << 20;           // the CPU scaler never builds the blown-up image
constexpr unsigned GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER

// How frames reach the window: scaled on the CPU into the window surface,
// pushing only what changed (the screens change in small rectangles, and no
// GPU context slows the start), or through SDL's renderer with
// DOSGAMES_PRESENT=gpu. DOSGAMES_PRESENT=auto takes the renderer unless it
// would draw in software.
enum class Present { Gpu, Surface };

using Clock = std::chrono::steady_clock;

// Timing of the drawn frames, printed at exit when DOSGAMES_SDL_STATS is set.
struct DrawStats {
    bool enabled = false;
    uint64_t first_frame_us = 0;
    uint64_t composed = 0;  // frames rasterised and compared
    uint64_t frames = 0;    // frames drawn
    uint64_t compose_us = 0;
    uint64_t upload_us = 0;  // upload to the texture, or scale into the surface
    uint64_t render_us = 0;  // render and present, or push the changed rectangle
    uint64_t pixels = 0;     // frame pixels redrawn
    // The longest time for one drawn frame, from the start of composing to the end of the push.
    uint64_t max_us = 0;
};

uint64_t us_since(Clock::time_point t) {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t).count());
}

// Mesa's and Google's CPU rasterisers, behind an OpenGL renderer.
bool is_software_gl() {
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up at run time, so the program need not link an OpenGL library. A missing function or
    // a null name counts as not software.
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get_string ? get_string(GL_RENDERER_NAME) : nullptr;
    if (!name) return false;
    std::string n(reinterpret_cast<const char*>(name));
    for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (n.find(cpu) != std::string::npos) return true;
    return false;
}

bool is_software_renderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    // rfind from position 0 tests the start of the name, so "opengl" and "opengles2" both match. A
    // CPU rasteriser behind OpenGL does not show in SDL's own flag, hence the second test.
    return std::string(info.name).rfind("opengl", 0) == 0 && is_software_gl();
}

// Modifier and lock keys do not count as the key press that program_ended waits for.
bool is_modifier(SDL_Keycode k) {
    switch (k) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_MODE:
        case SDLK_NUMLOCKCLEAR:
        case SDLK_CAPSLOCK:
        case SDLK_SCROLLLOCK: return true;
        default: return false;
    }
}

// The machine's clock in the window: real time, or during a replay the
// recording's pace, real time at a rate or virtual time as fast as it goes.
struct MachineClock {
    bool virtual_time = false;
    uint64_t rate = 1;
    uint64_t base_machine = 0, base_real = 0, virtual_now = 0;

    uint64_t machine(uint64_t real) const {
        return virtual_time ? virtual_now : base_machine + (real - base_real) * rate;
    }
    uint64_t to_real(uint64_t t) const { return t <= base_machine ? base_real : base_real + (t - base_machine) / rate; }
    // From now on real time, going on from the machine's time now.
    void go_live(uint64_t real) {
        base_machine = machine(real);
        base_real = real;
        virtual_time = false;
        rate = 1;
    }
};

class SdlHost final : public RealTimeHost {
public:
    SdlHost(std::string title, WindowSession* session)
        : title_(std::move(title)), epoch_(Clock::now()), session_(session) {}
    ~SdlHost() override;

    bool start(std::string& error);
    void set_look(Look look);

    uint64_t now_us() override { return clock_.machine(real_us()); }
    void pump() override;
    void sleep_until(uint64_t t_us) override;
    void replay_reached(uint64_t t_us) override;
    void speaker_changed(const SpeakerEvent& e) override {
        if (!audio_ || clock_.virtual_time) return;
        SpeakerEvent at_real = e;
        at_real.time_us = clock_.to_real(e.time_us);
        audio_->push_event(at_real);
    }
    void program_ended() override;
    void go_live();
    void notify(const std::string& notice);
    // Every host event ends a sleep and the screen is shown as the program
    // goes to sleep, so idle() need only wake for the next tick.
    uint64_t idle_limit_us() const override { return IDLE_LIMIT_US; }

private:
    uint64_t real_us() const {
        return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - epoch_).count());
    }
    void sleep_real(uint64_t t_us);
    bool replaying() const { return session_ && session_->replay != WindowSession::Replay::None && replaying_; }
    bool drawing() const { return !(replaying() && session_->replay == WindowSession::Replay::Resume); }
    void take_over();
    void save_session();
    bool create_window(std::string& error);
    bool create_renderer();
    bool use_surface(std::string& error);
    void open_audio();
    bool poll_events();
    bool wait_event(int ms);
    void handle_event(const SDL_Event& e);
    void handle_window_event(const SDL_WindowEvent& e);
    void handle_key_down(const SDL_KeyboardEvent& e);
    void handle_text(const SDL_TextInputEvent& e);
    void handle_mouse(int x, int y, uint32_t sdl_buttons);
    void push_keys(const DosKey* keys, int n);
    void present_frame(uint64_t now);
    void draw_frame(const Rect& changed, uint64_t& upload_us);
    void draw_with_renderer(const Rect& changed, uint64_t& upload_us);
    void draw_in_surface(const Rect& changed, uint64_t& scale_us);
    Rect scale_into_surface(const Rect& changed, const Rect& display, bool whole);
    void apply_look(uint32_t* top_left, int pitch, const Rect& out) const;
    void count_frame(const Rect& changed, uint64_t composed_us, uint64_t uploaded_us, uint64_t total_us);
    bool ensure_textures(int w, int h, Rect& display, bool& fresh);
    void drop_textures();
    void toggle_fullscreen();
    void save_screenshot();
    void show_title(uint64_t now);
    void update_system_cursor();
    void print_stats() const;

    std::string title_;
    Clock::time_point epoch_;
    SDL_Window* window_ = nullptr;
    Present present_ = Present::Gpu;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the window's pixels; fetched again after a resize
    SharpScaler scaler_;
    Look look_ = Look::Plain;
    CrtLook crt_;
    std::vector<uint32_t> staging_;  // the scaled frame, when the surface is not 0x00RRGGBB
    SDL_Texture* source_ = nullptr;  // the frame at the mode's resolution
    SDL_Texture* scaled_ = nullptr;  // blown up by whole factors, nearest
    int source_w_ = 0, source_h_ = 0, scaled_w_ = 0, scaled_h_ = 0;
    int texture_limit_ = DEFAULT_TEXTURE_LIMIT;
    bool render_targets_ = true;
    FrameComposer composer_;
    bool dirty_ = true;
    uint64_t next_poll_us_ = 0;
    uint64_t next_frame_us_ = 0;
    OutputSize output_;  // the window's pixels the layout was made for
    KeyTranslator keys_;
    std::unique_ptr<SpeakerAudio> audio_;
    bool ended_ = false;
    bool key_after_end_ = false;
    std::string notice_;
    uint64_t notice_until_us_ = 0;
    std::string shown_title_;
    bool mouse_inside_ = false;
    bool cursor_hidden_ = false;
    DrawStats stats_;
    WindowSession* session_ = nullptr;
    bool replaying_ = true;
    MachineClock clock_;
};

SdlHost::~SdlHost() {
    // The order matters: the statistics ask the renderer for its name, textures go before their
    // renderer, and the renderer before its window. The window surface belongs to the window and
    // is not freed here. After a failed start the members not yet made are null and are skipped.
    print_stats();
    audio_.reset();
    drop_textures();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool SdlHost::start(std::string& error) {
    if (replaying()) {
        clock_.virtual_time = session_->replay == WindowSession::Replay::Resume || session_->play_rate == 0;
        clock_.rate = session_->play_rate > 0 ? uint64_t(session_->play_rate) : 1;
    }
    stats_.enabled = std::getenv("DOSGAMES_SDL_STATS") != nullptr;
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    error = unseen_display_error(std::getenv("SDL_VIDEODRIVER"), SDL_GetCurrentVideoDriver());
    if (!error.empty()) return false;
    if (!create_window(error)) return false;
    // The device opens before the program runs, so the first beep sounds whole.
    audio_ = std::make_unique<SpeakerAudio>(epoch_);
    open_audio();
    return true;
}

bool SdlHost::create_window(std::string& error) {
    int w = DEFAULT_WIDTH, h = DEFAULT_HEIGHT;
    SDL_Rect usable;
    // The window takes at most four fifths of the usable area of the first display. With 1920x1080
    // usable, the box given to fit_display is 1280 by 864: the width keeps its default and the
    // height is cut from 960. If the bounds cannot be read, the defaults stand.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        w = std::min(w, usable.w * 4 / 5);
        h = std::min(h, usable.h * 4 / 5);
    }
    Rect r = fit_display(w, h);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, r.w, r.h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    shown_title_ = title_;
    const char* want = std::getenv("DOSGAMES_PRESENT");
    std::string choice = want ? want : "";
    // With the variable unset, or set to some other word, the surface is used. "gpu" insists on a
    // renderer and fails without one; "auto" falls back to the surface when there is no renderer
    // or it draws in software.
    if (choice != "gpu" && choice != "auto") return use_surface(error);
    bool rendered = create_renderer();
    if (rendered && (choice == "gpu" || !is_software_renderer(renderer_))) return true;
    if (choice == "gpu") {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    return use_surface(error);
}

bool SdlHost::create_renderer() {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // The second try takes whatever renderer SDL offers. It may lack render targets, which is why
    // the flags are read back below.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return false;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        render_targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
        // choose_scale takes one limit for both directions, so the smaller one counts. SDL reports
        // 0 when it knows no limit, and the default then stays.
        int limit = std::min(info.max_texture_width, info.max_texture_height);
        if (limit > 0) texture_limit_ = limit;
    }
    // Shows black until the first frame is composed.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
}

// Draws through the window surface instead of a renderer. SDL must not put
// the surface on a texture of its own: that is the renderer again.
bool SdlHost::use_surface(std::string& error) {
    // A window is drawn through a renderer or through its surface, not both, so one left over from
    // "auto" goes first. The null keeps the destructor from destroying it again.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    present_ = Present::Surface;
    // Must be set before the first SDL_GetWindowSurface, which reads it when it makes the window's
    // framebuffer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_FillRect(surface_, nullptr, 0);
    SDL_UpdateWindowSurface(window_);
    return true;
}

void SdlHost::open_audio() {
    std::string error;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) error = SDL_GetError();
    else if (audio_->open_device(error)) return;
    // Dropping the object is what turns speaker_changed into a no-op.
    audio_.reset();
    std::fprintf(stderr, "%s: no sound (%s)\n", title_.c_str(), error.c_str());
}

void SdlHost::pump() {
    uint64_t now = real_us();
    if (now >= next_poll_us_) poll_events();
    if (drawing() && now >= next_frame_us_) present_frame(now);
}

// The replay's clock has reached a recorded reading: a virtual clock moves
// on to it, the paced one waits for it (unless a key takes over meanwhile).
void SdlHost::replay_reached(uint64_t t_us) {
    if (clock_.virtual_time) clock_.virtual_now = std::max(clock_.virtual_now, t_us);
    while (replaying() && !clock_.virtual_time && now_us() < t_us) sleep_until(t_us);
}

// The end of the replay: the screen shows and the clock is real from here.
void SdlHost::go_live() {
    if (!replaying_) return;
    replaying_ = false;
    clock_.go_live(real_us());
    dirty_ = true;
    next_frame_us_ = 0;
}

void SdlHost::take_over() {
    if (session_ && session_->take_over) session_->take_over();
    go_live();
}

void SdlHost::save_session() {
    if (session_ && session_->save) session_->save();
}

void SdlHost::notify(const std::string& notice) {
    notice_ = notice;
    notice_until_us_ = real_us() + NOTICE_US;
}

// Handles the waiting host events; true when there were any.
bool SdlHost::poll_events() {
    next_poll_us_ = real_us() + EVENT_POLL_US;
    SDL_Event e;
    bool any = false;
    while (SDL_PollEvent(&e)) {
        handle_event(e);
        any = true;
    }
    return any;
}

// Blocks in SDL for up to `ms` until a host event comes; true when one did.
bool SdlHost::wait_event(int ms) {
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, ms)) {
        next_poll_us_ = real_us() + EVENT_POLL_US;  // it looked at the events as it woke
        return false;
    }
    handle_event(e);
    poll_events();
    return true;
}

// Long waits block in SDL; short ones sleep precisely and look at the
// events once a millisecond.
// Nothing but host events changes the screen while the program sleeps, so
// the screen is shown once as the sleep begins (or when its frame is due, if
// the last one was shown just now); after that only the text cursor's blink
// wakes the host.
void SdlHost::sleep_until(uint64_t t_us) {
    if (!clock_.virtual_time) return sleep_real(clock_.to_real(t_us));
    clock_.virtual_now = std::max(clock_.virtual_now, t_us);
    pump();
}

void SdlHost::sleep_real(uint64_t t_us) {
    bool shown = !drawing();
    for (;;) {
        uint64_t now = real_us();
        if (!shown && (answer_due(now) || now + FRAME_US / 2 >= next_frame_us_)) {
            present_frame(now);
            shown = true;
        }
        if (now >= t_us) return;
        uint64_t wake = shown ? next_blink_us(now) : next_frame_us_ - FRAME_US / 2;
        // A wake just before the program's own is put off until then.
        uint64_t until = std::min(t_us, wake);
        if (t_us > wake && t_us - wake <= FRAME_SLACK_US) until = t_us;
        if (until - now >= 2 * EVENT_POLL_US) {
            if (wait_event(int((until - now) / 1000))) return;
            continue;
        }
        if (now >= next_poll_us_ && poll_events()) return;
        std::this_thread::sleep_for(std::chrono::microseconds(std::min(until, next_poll_us_) - now));
    }
}

void SdlHost::program_ended() {
    ended_ = true;
    key_after_end_ = false;
    dirty_ = true;
    while (!key_after_end_) sleep_real(real_us() + FRAME_US);
}

void SdlHost::handle_event(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT || e.type == SDL_MOUSEBUTTONDOWN ||
        e.type == SDL_MOUSEBUTTONUP)
        input_came(real_us());
    switch (e.type) {
        case SDL_QUIT: throw QuitProgram{};
        case SDL_WINDOWEVENT: handle_window_event(e.window); break;
        case SDL_KEYDOWN: handle_key_down(e.key); break;
        case SDL_TEXTINPUT: handle_text(e.text); break;
        case SDL_MOUSEMOTION: handle_mouse(e.motion.x, e.motion.y, e.motion.state); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: handle_mouse(e.button.x, e.button.y, SDL_GetMouseState(nullptr, nullptr)); break;
        case SDL_RENDER_DEVICE_RESET:
            drop_textures();
            dirty_ = true;
            break;
        case SDL_RENDER_TARGETS_RESET: dirty_ = true; break;
        default: break;
    }
}

void SdlHost::handle_window_event(const SDL_WindowEvent& e) {
    switch (e.event) {
        // SDL invalidates the surface pointer on a resize, so it must not be used again. The rest
        // is shared with exposure and restoring: a whole redraw, due at once.
        case SDL_WINDOWEVENT_SIZE_CHANGED: surface_ = nullptr; [[fallthrough]];
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
            dirty_ = true;
            next_frame_us_ = 0;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // The pointer may leave without a last motion event outside the picture; without this
            // the system cursor could stay hidden.
            mouse_inside_ = false;
            update_system_cursor();
            break;
        default: break;
    }
}

void SdlHost::handle_key_down(const SDL_KeyboardEvent& e) {
    auto scancode = e.keysym.scancode;
    uint16_t mod = e.keysym.mod;
    if (scancode == SDL_SCANCODE_F12) {  // the programs never read it
        if (!e.repeat && !ended_) save_session();
        return;
    }
    switch (classify_host_key(scancode, mod)) {
        case HostKey::ToggleFullscreen:
            if (!e.repeat) toggle_fullscreen();
            return;
        case HostKey::SaveScreenshot:
            if (!e.repeat) save_screenshot();
            return;
        case HostKey::None: break;
    }
    DosKey key;
    int n = keys_.translate_key_down(scancode, e.keysym.sym, mod, &key);
    if (ended_ && !is_modifier(e.keysym.sym)) key_after_end_ = true;
    push_keys(&key, n);
}

void SdlHost::handle_text(const SDL_TextInputEvent& e) {
    DosKey keys[KeyTranslator::MAX_TEXT_KEYS];
    // The array has room for the most keys translate_text writes in one call.
    push_keys(keys, keys_.translate_text(e.text, keys));
}

void SdlHost::push_keys(const DosKey* keys, int n) {
    if (!machine_ || ended_ || n == 0) return;
    if (replaying()) {
        if (session_->replay == WindowSession::Replay::Resume) return;
        take_over();  // the key reaches the program, which goes on live
    }
    for (int i = 0; i < n; ++i) machine_->push_key(keys[i].ascii, keys[i].scan);
}

void SdlHost::handle_mouse(int x, int y, uint32_t sdl_buttons) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (!machine_) return;
    int mx = 0, my = 0;
    mouse_inside_ =
        map_point_to_mouse(x, y, fit_display(w, h), machine_->mouse_x_limit(), machine_->mouse_y_limit(), mx, my);
    int buttons = (sdl_buttons & SDL_BUTTON_LMASK ? 1 : 0) | (sdl_buttons & SDL_BUTTON_RMASK ? 2 : 0);
    if (!replaying()) machine_->set_mouse(mx, my, buttons);
    update_system_cursor();
}

void SdlHost::update_system_cursor() {
    bool hide = machine_ && pointer_shown(*machine_) && mouse_inside_;
    if (hide == cursor_hidden_) return;
    SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
    cursor_hidden_ = hide;
}

void SdlHost::present_frame(uint64_t now) {
    next_frame_us_ += FRAME_US;
    if (next_frame_us_ <= now) next_frame_us_ = now + FRAME_US;
    show_title(now);
    update_system_cursor();
    if (!machine_) return;
    int out_w = 0, out_h = 0;
    SDL_GetWindowSizeInPixels(window_, &out_w, &out_h);
    if (output_.update(out_w, out_h)) {
        surface_ = nullptr;  // the window's pixels are fetched again at the new size
        dirty_ = true;
    }
    auto start = Clock::now();
    Rect changed = composer_.compose(*machine_, cursor_shown(now / FRAME_US), dirty_);
    if (ended_ && !empty(changed)) {
        const int w = composer_.width();
        draw_end_line(composer_.pixels(), w, w, composer_.height());
    }
    uint64_t composed = us_since(start);
    uint64_t uploaded = 0;
    if (!empty(changed)) {
        draw_frame(changed, uploaded);
        dirty_ = false;
        answer_drawn();
    }
    if (stats_.enabled) count_frame(changed, composed, uploaded, us_since(start));
}

void SdlHost::count_frame(const Rect& changed, uint64_t composed_us, uint64_t uploaded_us, uint64_t total_us) {
    ++stats_.composed;
    stats_.compose_us += composed_us;
    if (empty(changed)) return;
    stats_.pixels += uint64_t(changed.w) * uint64_t(changed.h);
    if (stats_.frames++ == 0) stats_.first_frame_us = real_us();
    stats_.upload_us += uploaded_us;
    stats_.render_us += total_us - composed_us - uploaded_us;
    stats_.max_us = std::max(stats_.max_us, total_us);
}

// Shows the composed frame, of which `changed` is new; upload_us tells how
// long the upload (or the scaling) took.
void SdlHost::draw_frame(const Rect& changed, uint64_t& upload_us) {
    if (present_ == Present::Surface) draw_in_surface(changed, upload_us);
    else draw_with_renderer(changed, upload_us);
}

void SdlHost::draw_with_renderer(const Rect& changed, uint64_t& upload_us) {
    int w = composer_.width(), h = composer_.height();
    Rect display;
    bool fresh = false;
    if (!ensure_textures(w, h, display, fresh)) return;
    auto start = Clock::now();
    // Uploads whole rows, since the pitch is that of the full frame; a new texture has no contents
    // yet and needs every row. With a 640 pixel wide frame and changes from row 100 on, the data
    // starts 64000 pixels in.
    Rect rows = fresh ? Rect{0, 0, w, h} : Rect{0, changed.y, w, changed.h};
    SDL_Rect r{rows.x, rows.y, rows.w, rows.h};
    SDL_UpdateTexture(source_, &r, composer_.pixels() + size_t(rows.y) * w, w * int(sizeof(uint32_t)));
    upload_us = us_since(start);
    SDL_Rect dst{display.x, display.y, display.w, display.h};
    SDL_Texture* shown = source_;
    // Two steps: whole-number enlargement with nearest keeps pixels sharp, then a linear copy fits
    // the result to the window. The target must go back to null before the clear, or the clear
    // would hit scaled_ instead of the window.
    if (scaled_) {
        SDL_SetRenderTarget(renderer_, scaled_);
        SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        shown = scaled_;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // After a present the back buffer's contents are not defined, so the bars are cleared and the
    // picture is copied in full every time.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, shown, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

// Scales what changed into the window surface and pushes just that; after a
// resize, an exposure or a new mode, everything, bars included.
void SdlHost::draw_in_surface(const Rect& changed, uint64_t& scale_us) {
    bool whole = dirty_ || !surface_;
    if (!surface_) surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) return;
    auto start = Clock::now();
    Rect display = fit_display(surface_->w, surface_->h);
    int w = composer_.width(), h = composer_.height();
    whole |= scaler_.configure(w, h, display.w, display.h, choose_scale(w, h, display.w, display.h, SCALE_LIMIT));
    if (whole) crt_.configure(display.w, display.h, h);
    if (whole) {
        SDL_FillRect(surface_, nullptr, 0);
        scaler_.invalidate();
    }
    Rect out = scale_into_surface(changed, display, whole);
    scale_us = us_since(start);
    if (whole) {
        SDL_UpdateWindowSurface(window_);
    } else if (!empty(out)) {
        SDL_Rect r{display.x + out.x, display.y + out.y, out.w, out.h};
        SDL_UpdateWindowSurfaceRects(window_, &r, 1);
    }
}

// Scales straight into a 0x00RRGGBB surface, else through a staging buffer;
// returns the display pixels drawn.
Rect SdlHost::scale_into_surface(const Rect& changed, const Rect& display, bool whole) {
    const SDL_PixelFormat* f = surface_->format;
    bool direct = f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
    bool locked = SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) == 0;
    Rect out;
    if (direct) {
        int pitch = surface_->pitch / 4;
        uint32_t* top_left = static_cast<uint32_t*>(surface_->pixels) + size_t(display.y) * pitch + display.x;
        out = scaler_.scale(composer_.pixels(), changed, top_left, pitch);
        apply_look(top_left, pitch, out);
    } else {
        if (whole || staging_.size() != size_t(display.w) * display.h)
            staging_.assign(size_t(display.w) * display.h, 0);
        out = scaler_.scale(composer_.pixels(), changed, staging_.data(), display.w);
        apply_look(staging_.data(), display.w, out);
        uint8_t* to = static_cast<uint8_t*>(surface_->pixels) + (display.y + out.y) * surface_->pitch +
                      (display.x + out.x) * f->BytesPerPixel;
        if (!empty(out))
            SDL_ConvertPixels(out.w, out.h, SDL_PIXELFORMAT_RGB888, staging_.data() + size_t(out.y) * display.w + out.x,
                              display.w * 4, f->format, to, surface_->pitch);
    }
    if (locked) SDL_UnlockSurface(surface_);
    return out;
}

void SdlHost::apply_look(uint32_t* top_left, int pitch, const Rect& out) const {
    if (look_ == Look::Crt) crt_.apply(top_left, pitch, out);
}

// The period look is drawn on the CPU at the window's size: a renderer
// gives way to the window surface.
void SdlHost::set_look(Look look) {
    look_ = look;
    dirty_ = true;
    if (look != Look::Crt || present_ == Present::Surface) return;
    drop_textures();
    std::string error;
    if (!use_surface(error)) std::fprintf(stderr, "%s: %s\n", title_.c_str(), error.c_str());
}

// Makes the textures fit the frame and the window; false when they cannot.
// `fresh` tells that the frame texture is new (it needs the whole frame).
bool SdlHost::ensure_textures(int w, int h, Rect& display, bool& fresh) {
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    display = fit_display(out_w, out_h);
    if (!source_ || w != source_w_ || h != source_h_) {
        if (source_) SDL_DestroyTexture(source_);
        source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!source_) return false;
        // Nearest suits the enlargement into scaled_. Without render targets this texture is
        // stretched straight to the window, and linear hides uneven pixel widths.
        SDL_SetTextureScaleMode(source_, render_targets_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        source_w_ = w;
        source_h_ = h;
        fresh = true;
    }
    if (!render_targets_) return true;
    ScaleFactors f = choose_scale(w, h, display.w, display.h, texture_limit_);
    // Kept while the enlarged size stays the same: a 320x200 frame with factors 4 and 5 needs
    // 1280x1000, whatever the exact window size.
    if (scaled_ && w * f.x == scaled_w_ && h * f.y == scaled_h_) return true;
    if (scaled_) SDL_DestroyTexture(scaled_);
    scaled_w_ = w * f.x;
    scaled_h_ = h * f.y;
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, scaled_w_, scaled_h_);
    // Failing to get this texture is no error: scaled_ is null, so draw_with_renderer copies
    // source_ directly, now with linear scaling.
    if (scaled_) SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    else SDL_SetTextureScaleMode(source_, SDL_ScaleModeLinear);
    return true;
}

void SdlHost::drop_textures() {
    if (source_) SDL_DestroyTexture(source_);
    if (scaled_) SDL_DestroyTexture(scaled_);
    // The nulls make ensure_textures build both again and report the frame texture as fresh.
    source_ = scaled_ = nullptr;
}

void SdlHost::toggle_fullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Desktop fullscreen keeps the display mode and stretches the window over the desktop, so the
    // surface at the old size is given up.
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    surface_ = nullptr;
    dirty_ = true;
    next_frame_us_ = 0;
}

void SdlHost::save_screenshot() {
    if (!machine_) return;
    std::time_t t = std::time(nullptr);
    std::tm when{};
    localtime_r(&t, &when);
    std::string name = screenshot_name(title_, when, [](const std::string& n) { return std::filesystem::exists(n); });
    const Video& video = machine_->video;
    std::vector<uint32_t> pixels = video.rasterise();
    const ShownPicture shown = picture_as_shown(pixels.data(), video.width(), video.height());
    bool ok = write_png(name, shown.pixels.data(), shown.w, shown.h) &&
              write_png(raw_picture_name(name), pixels.data(), video.width(), video.height());
    notice_ = ok ? "saved " + name : "cannot write " + name;
    notice_until_us_ = real_us() + NOTICE_US;
}

void SdlHost::show_title(uint64_t now) {
    std::string t = title_;
    // A notice comes before the end hint. It goes away at the first frame after its time has run
    // out, as present_frame is what calls this.
    if (now < notice_until_us_) t += " - " + notice_;
    else if (ended_) t += " - press a key or close the window";
    if (t == shown_title_) return;
    SDL_SetWindowTitle(window_, t.c_str());
    shown_title_ = t;
}

void SdlHost::print_stats() const {
    if (!stats_.enabled) return;
    SDL_RendererInfo info{};
    if (renderer_) SDL_GetRendererInfo(renderer_, &info);
    std::string path = present_ == Present::Surface ? "window surface, scaled on the CPU"
                                                    : std::string(info.name ? info.name : "no") + " renderer";
    // Gives 0 when nothing was counted, as when the host stops before its first frame.
    auto mean = [](uint64_t total, uint64_t n) { return n ? double(total) / double(n) : 0.0; };
    std::fprintf(stderr,
                 "%s: %s; first frame %.1f ms after the host started; %llu frames composed, %.0f us each; "
                 "%llu drawn, %.0f frame pixels changed each: %s %.0f us, %s %.0f us, whole frame %llu us at most\n",
                 title_.c_str(), path.c_str(), double(stats_.first_frame_us) / 1000,
                 (unsigned long long)stats_.composed, mean(stats_.compose_us, stats_.composed),
                 (unsigned long long)stats_.frames, mean(stats_.pixels, stats_.frames),
                 present_ == Present::Surface ? "scale" : "upload", mean(stats_.upload_us, stats_.frames),
                 present_ == Present::Surface ? "push" : "render and present", mean(stats_.render_us, stats_.frames),
                 (unsigned long long)stats_.max_us);
}

}  // namespace

void set_window_look(Host& window, Look look) {
    if (auto* host = dynamic_cast<SdlHost*>(&window)) host->set_look(look);
}

std::unique_ptr<Host> make_sdl_host(const std::string& title, std::string& error, WindowSession* session) {
    auto host = std::make_unique<SdlHost>(title, session);
    if (!host->start(error)) return nullptr;
    if (session) {
        session->go_live = [h = host.get()] { h->go_live(); };
        session->notify = [h = host.get()](const std::string& notice) { h->notify(notice); };
    }
    return host;
}

}  // namespace platform
