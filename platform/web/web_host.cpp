#include "platform/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/hostkit/composer.h"
#include "platform/hostkit/crt.h"
#include "platform/hostkit/keys.h"
#include "platform/hostkit/realtime_host.h"
#include "platform/hostkit/scaler.h"
#include "platform/hostkit/speaker.h"
#include "platform/machine.h"
#include "platform/web/web_keys.h"

// The page's side (web/page.js keeps it as Module.dosPage).
EM_JS(void, page_attach, (void* host, const char* title, const char* key_names),
      { Module.dosPage.attach(host, UTF8ToString(title), UTF8ToString(key_names)); });
EM_JS(int, page_next_event, (int* out), {
    var e = Module.dosPage.nextEvent();
    if (!e) return 0;
    for (var i = 0; i < e.length; i++) HEAP32[(out >> 2) + i] = e[i];
    return 1;
});
EM_JS(void, page_put_image, (const void* rgba, int w, int h, int x, int y, int rw, int rh),
      { Module.dosPage.putImage(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h, x, y, rw, rh); });
EM_JS(void, page_show_cursor, (int shown), { Module.dosPage.showCursor(shown); });
EM_JS(void, page_program_ended, (), { Module.dosPage.programEnded(); });
EM_JS(void, page_toggle_fullscreen, (), { Module.dosPage.toggleFullscreen(); });
EM_JS(void, page_wake_audio, (), { Module.dosPage.wakeAudio(); });
EM_JS(void, page_resumed, (), { Module.dosPage.resumed(); });
EM_JS(void, page_keys_taken, (int pad, const char* commands),
      { Module.dosPage.keysTaken(pad, UTF8ToString(commands)); });
// Resolves after `ms`, or at once when the page queues an event.
EM_ASYNC_JS(void, page_wait, (double ms), { await Module.dosPage.wait(ms); });

namespace platform {

namespace {

constexpr uint64_t FRAME_SLACK_US = 4000;
constexpr uint64_t YIELD_US = RealTimeHost::FRAME_US;  // a busy program lets the page run this often
constexpr uint64_t IDLE_LIMIT_US = 1000000;
constexpr int SCALE_LIMIT = 1 << 20;
constexpr int MAX_EVENT_INTS = 8;
constexpr int MOUSE_SPAN = 65536;  // the page gives pointer positions as fractions of the canvas
constexpr int AUDIO_BLOCK_MAX = 16384;
constexpr int SPEAKER_LOG_MAX = 1024;

// What the page queues, as ints: the type, then its fields.
enum PageEvent {
    EVENT_KEY = 1,     // KeyId, layout letter, modifier bits, typed character
    EVENT_MOUSE = 2,   // x, y in MOUSE_SPAN parts of the canvas, buttons (1 left, 2 right)
    EVENT_RESIZE = 3,  // canvas pixels wide, high; 1:1 mode
    EVENT_REDRAW = 4,
    EVENT_DOS_KEY = 5,  // a key of the touch key bar: ASCII code, scan code
};
enum ModifierBit { MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4, MOD_SYSTEM = 8, MOD_NUM_LOCK = 16 };

// ABGR in memory order R, G, B, A, as ImageData holds it.
uint32_t rgba_of(uint32_t rgb) { return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }

class WebHost final : public RealTimeHost {
public:
    explicit WebHost(const char* title) : title_(title), epoch_ms_(emscripten_get_now()) {
        page_attach(this, title_.c_str(), key_code_names());
    }

    uint64_t now_us() override { return resuming_ ? virtual_now_ : real_us(); }
    void pump() override;
    void sleep_until(uint64_t t_us) override;
    void replay_reached(uint64_t t_us) override {
        if (resuming_) virtual_now_ = std::max(virtual_now_, t_us);
    }
    void set_resuming(bool resuming);
    bool resuming() const { return resuming_; }
    void show_now() { present_frame(now_us()); }
    void speaker_changed(const SpeakerEvent& e) override {
        if (!speaker_ || resuming_) return;
        speaker_->push(e);
        page_wake_audio();
    }
    uint64_t idle_limit_us() const override { return IDLE_LIMIT_US; }
    void keys_taken(const char* keys) override {
        KeyBar bar = key_bar_of(keys);
        page_keys_taken(bar.pad, bar.commands.c_str());
    }
    void program_ended() override;

    void start_audio(int rate, uint64_t latency_us);
    const float* render_audio(int count);
    int speaker_log_entry(int i) const;
    // The last frame at the mode's resolution, 0xRRGGBB (for the tests).
    const uint32_t* frame() const { return composer_.pixels(); }
    int frame_size() const { return composer_.width() << 16 | composer_.height(); }
    void set_look(Look look) {
        look_ = look;
        dirty_ = true;
        scaler_.invalidate();
    }

private:
    uint64_t real_us() const { return uint64_t((emscripten_get_now() - epoch_ms_) * 1000.0); }
    void pump_resuming();
    bool take_events();
    void handle_event(const int* e);
    void handle_key(KeyId id, char letter, int mods, int typed);
    void handle_mouse(int x, int y, int buttons);
    void present_frame(uint64_t now);
    void draw(const Rect& changed);
    void yield_to_page();

    std::string title_;
    double epoch_ms_;
    FrameComposer composer_;
    SharpScaler scaler_;
    Look look_ = Look::Plain;
    CrtLook crt_;
    std::vector<uint32_t> output_;  // the canvas's pixels, RGBA
    int canvas_w_ = 640, canvas_h_ = 480;
    bool one_to_one_ = false;  // the canvas shows the mode's own pixels
    bool dirty_ = true;
    uint64_t next_frame_us_ = 0;
    uint64_t next_yield_us_ = 0;
    bool resuming_ = false;  // a kept session replays on the virtual clock
    uint64_t virtual_now_ = 0;
    double next_resume_yield_ms_ = 0;
    bool ended_ = false;
    bool cursor_hidden_ = false;
    std::unique_ptr<SpeakerFeed> speaker_;
    std::array<float, AUDIO_BLOCK_MAX> audio_block_{};
    std::array<SpeakerEvent, SPEAKER_LOG_MAX> speaker_log_{};
    int speaker_logged_ = 0;
};

void WebHost::set_resuming(bool resuming) {
    if (resuming == resuming_) return;
    if (resuming) {
        virtual_now_ = real_us();
    } else {
        epoch_ms_ = emscripten_get_now() - double(virtual_now_) / 1000.0;  // live from the replay's time
        dirty_ = true;
        next_frame_us_ = 0;
        next_yield_us_ = 0;
    }
    resuming_ = resuming;
    if (!resuming) page_resumed();
}

// While a session replays the page still runs (and paints its own parts)
// now and then.
void WebHost::pump_resuming() {
    if (emscripten_get_now() < next_resume_yield_ms_) return;
    page_wait(0);
    next_resume_yield_ms_ = emscripten_get_now() + double(YIELD_US) / 1000.0;
    take_events();
}

void WebHost::pump() {
    if (resuming_) return pump_resuming();
    uint64_t now = now_us();
    if (now >= next_yield_us_) yield_to_page();
    if (now >= next_frame_us_) present_frame(now);
}

// Lets the page deliver its events and paint, then takes the events.
void WebHost::yield_to_page() {
    page_wait(0);
    next_yield_us_ = now_us() + YIELD_US;
    take_events();
}

bool WebHost::take_events() {
    int e[MAX_EVENT_INTS];
    bool any = false;
    while (page_next_event(e)) {
        handle_event(e);
        any = true;
    }
    return any;
}

// The screen is shown as the sleep begins (a short sleep waits for its
// frame's time, unless it answers input); after that only page events and
// the text cursor's blink wake the host.
void WebHost::sleep_until(uint64_t t_us) {
    if (resuming_) {
        virtual_now_ = std::max(virtual_now_, t_us);
        return pump_resuming();
    }
    bool shown = false;
    for (;;) {
        uint64_t now = now_us();
        bool long_sleep = t_us >= now + FRAME_US;
        if (!shown && (long_sleep || answer_due(now) || now + FRAME_US / 2 >= next_frame_us_)) {
            present_frame(now);
            shown = true;
        }
        if (take_events()) return;
        if (now >= t_us) return;
        uint64_t wake = shown ? next_blink_us(now) : next_frame_us_ - FRAME_US / 2;
        uint64_t until = std::min(t_us, wake);
        if (t_us > wake && t_us - wake <= FRAME_SLACK_US) until = t_us;
        page_wait(double(until - now) / 1000.0);
        next_yield_us_ = now_us() + YIELD_US;
    }
}

void WebHost::program_ended() {
    ended_ = true;
    dirty_ = true;
    present_frame(now_us());
    page_program_ended();
}

void WebHost::handle_event(const int* e) {
    if (e[0] == EVENT_KEY || e[0] == EVENT_MOUSE || e[0] == EVENT_DOS_KEY) input_came(now_us());
    switch (e[0]) {
        case EVENT_KEY: handle_key(KeyId(e[1]), char(e[2]), e[3], e[4]); break;
        case EVENT_MOUSE: handle_mouse(e[1], e[2], e[3]); break;
        case EVENT_DOS_KEY:
            if (machine_ && !ended_ && !resuming_) machine_->push_key(uint8_t(e[1]), uint8_t(e[2]));
            break;
        case EVENT_RESIZE:
            canvas_w_ = e[1];
            canvas_h_ = e[2];
            one_to_one_ = e[3] != 0;
            [[fallthrough]];
        case EVENT_REDRAW:
            dirty_ = true;
            next_frame_us_ = 0;
            break;
        default: break;
    }
}

// A press the key table does not take is the character it types, unless
// Ctrl, Alt or the system key is down.
void WebHost::handle_key(KeyId id, char letter, int mods, int typed) {
    if (!machine_ || ended_ || resuming_) return;
    KeyMods m{(mods & MOD_SHIFT) != 0, (mods & MOD_CTRL) != 0, (mods & MOD_ALT) != 0, (mods & MOD_SYSTEM) != 0,
              (mods & MOD_NUM_LOCK) != 0};
    if (classify_host_key(id, m) == HostKey::ToggleFullscreen) {
        page_toggle_fullscreen();
        return;
    }
    KeyPress k = map_dos_key(id, letter, m);
    if (k.has_key) machine_->push_key(k.key.ascii, k.key.scan);
    else if (!k.owns_text && !m.ctrl && !m.alt && !m.system && typed >= 0x20 && typed < 0x7F)
        machine_->push_key(uint8_t(typed), 0);
}

void WebHost::handle_mouse(int x, int y, int buttons) {
    if (!machine_ || resuming_) return;
    int mx = 0, my = 0;
    bool inside = map_point_to_mouse(x, y, {0, 0, MOUSE_SPAN, MOUSE_SPAN}, machine_->mouse_x_limit(),
                                     machine_->mouse_y_limit(), mx, my);
    machine_->set_mouse(mx, my, buttons & 3);
    bool hide = inside && pointer_shown(*machine_);
    if (hide != cursor_hidden_) page_show_cursor(!hide);
    cursor_hidden_ = hide;
}

void WebHost::present_frame(uint64_t now) {
    next_frame_us_ += FRAME_US;
    if (next_frame_us_ <= now) next_frame_us_ = now + FRAME_US;
    if (!machine_ || resuming_) return;
    bool whole = dirty_;
    Rect changed = composer_.compose(*machine_, cursor_shown(now / FRAME_US), whole);
    dirty_ = false;
    if (empty(changed) && !whole) return;
    draw(changed);
    answer_drawn();
}

// Scales what changed into the canvas's pixels and puts just that.
void WebHost::draw(const Rect& changed) {
    int w = composer_.width(), h = composer_.height();
    int out_w = one_to_one_ ? w : canvas_w_, out_h = one_to_one_ ? h : canvas_h_;
    if (out_w <= 0 || out_h <= 0 || w <= 0 || h <= 0) return;
    ScaleFactors f = choose_scale(w, h, out_w, out_h, SCALE_LIMIT);
    if (scaler_.configure(w, h, out_w, out_h, f) || output_.size() != size_t(out_w) * size_t(out_h)) {
        output_.assign(size_t(out_w) * size_t(out_h), 0);
        scaler_.invalidate();
        crt_.configure(out_w, out_h, h);
    }
    Rect out = scaler_.scale(composer_.pixels(), changed, output_.data(), out_w);
    if (empty(out)) return;
    if (look_ == Look::Crt) crt_.apply(output_.data(), out_w, out);
    for (int y = out.y; y < out.y + out.h; ++y) {
        uint32_t* row = output_.data() + size_t(y) * size_t(out_w);
        for (int x = out.x; x < out.x + out.w; ++x) row[x] = rgba_of(row[x]);
    }
    page_put_image(output_.data(), out_w, out_h, out.x, out.y, out.w, out.h);
}

void WebHost::start_audio(int rate, uint64_t latency_us) {
    if (!speaker_) speaker_ = std::make_unique<SpeakerFeed>(rate, latency_us);
}

const float* WebHost::render_audio(int count) {
    count = std::clamp(count, 0, AUDIO_BLOCK_MAX);
    if (!speaker_) {
        std::fill_n(audio_block_.begin(), count, 0.0f);
        return audio_block_.data();
    }
    int room = SPEAKER_LOG_MAX - speaker_logged_;
    int n = speaker_->fill(audio_block_.data(), count, now_us(), speaker_log_.data() + speaker_logged_, room);
    speaker_logged_ += std::min(n, room);
    return audio_block_.data();
}

// The i-th change the renderer took: divisor | on << 16, -1 past the end.
int WebHost::speaker_log_entry(int i) const {
    if (i < 0 || i >= speaker_logged_) return -1;
    const SpeakerEvent& e = speaker_log_[size_t(i)];
    return int(e.divisor) | (e.on ? 1 << 16 : 0);
}

}  // namespace

std::unique_ptr<Host> make_web_host(const char* title) { return std::make_unique<WebHost>(title); }

void set_web_resuming(Host& web, bool resuming) { static_cast<WebHost&>(web).set_resuming(resuming); }

bool web_resuming(Host& web) { return static_cast<WebHost&>(web).resuming(); }

void show_web_frame(Host& web) { static_cast<WebHost&>(web).show_now(); }

}  // namespace platform

// Called by the page's audio callback and its tests.
extern "C" {

EMSCRIPTEN_KEEPALIVE void web_start_audio(void* host, int rate, int latency_us) {
    static_cast<platform::WebHost*>(host)->start_audio(rate, uint64_t(latency_us));
}

EMSCRIPTEN_KEEPALIVE const float* web_render_audio(void* host, int count) {
    return static_cast<platform::WebHost*>(host)->render_audio(count);
}

// The frame's pixels, and its width << 16 | height.
EMSCRIPTEN_KEEPALIVE const uint32_t* web_frame(void* host) { return static_cast<platform::WebHost*>(host)->frame(); }

EMSCRIPTEN_KEEPALIVE int web_frame_size(void* host) { return static_cast<platform::WebHost*>(host)->frame_size(); }

// The period look (scanlines and dot mask) on or off: the page's look=crt.
EMSCRIPTEN_KEEPALIVE void web_set_look(void* host, int crt) {
    static_cast<platform::WebHost*>(host)->set_look(crt ? platform::Look::Crt : platform::Look::Plain);
}

EMSCRIPTEN_KEEPALIVE int web_speaker_log(void* host, int i) {
    return static_cast<platform::WebHost*>(host)->speaker_log_entry(i);
}
}
