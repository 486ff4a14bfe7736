/*
 * Runs top-level windows and turns their messages into the form's virtual events. Load makes the
 * window and its controls, Show loads if needed and makes it visible, and Unload asks the handler
 * before destroying it. Messages reach proc, which finds the object through the window's user data
 * and hands them to handle. Handlers go through run_event; a message that comes while one is
 * running has its event put off for flush_deferred_events or dropped. The forms share a list of
 * loaded forms and the active form, and unloading the last one ends the program.
 */
#include "toolkit/form.h"

#include <algorithm>
#include <cmath>

#include "toolkit/app.h"

namespace toolkit {

namespace {

const wchar_t kFormClass[] = L"MorvalenForm";
// Holds plain pointers and owns nothing. Load adds a form once its window is made and Unload
// removes it before the window goes.
std::vector<Form*> g_loaded;   // loaded forms, in the order they were loaded
Form* g_active_form = nullptr;  // the program's active form, as far as its own events know

void register_form_class() {
    static bool done = false;
    if (done) return;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcW;  // replaced per window once its object is attached
    wc.hInstance = App::Instance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kFormClass;
    RegisterClassExW(&wc);
    done = true;
}

// Rounds to the nearest pixel, halves away from zero: 2.5 gives 3, where a plain cast would give
// 2.
int px(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

Form::Form(std::string caption_text) : caption(std::move(caption_text)), back_color(GetSysColor(COLOR_BTNFACE)) {}

Form::~Form() = default;

DWORD Form::style() const {
    DWORD s = WS_CLIPCHILDREN;
    // A borderless form has no caption to hold buttons, so min_button and max_button have no
    // effect on it.
    if (border == BorderStyle::None) return s | WS_POPUP;
    s |= WS_CAPTION | WS_SYSMENU;
    if (min_button) s |= WS_MINIMIZEBOX;
    if (max_button) s |= WS_MAXIMIZEBOX;
    return s;
}

DWORD Form::ex_style() const {
    DWORD ex = 0;
    if (show_in_taskbar) ex |= WS_EX_APPWINDOW;
    // A tool window gets no taskbar button. apply_task_visibility keeps to the same rule for
    // windows that already exist.
    if (!show_in_taskbar && !App::TaskVisible()) ex |= WS_EX_TOOLWINDOW;
    if (border == BorderStyle::FixedSingle) ex |= WS_EX_WINDOWEDGE;
    return ex;
}

double Form::pixels_per_unit_x() const { return scale_mode == ScaleMode::Pixels ? 1.0 : 1.0 / TwipsPerPixelX(); }
double Form::pixels_per_unit_y() const { return scale_mode == ScaleMode::Pixels ? 1.0 : 1.0 / TwipsPerPixelY(); }

RECT Form::design_rect() const {
    double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    int w = px(design_width / tx), h = px(design_height / ty);
    // A client size replaces the outer design size, and the frame is added around it. One positive
    // value is enough to switch both dimensions over.
    if (design_client_width > 0 || design_client_height > 0) {
        RECT r = {0, 0, px(design_client_width / tx), px(design_client_height / ty)};
        AdjustWindowRectEx(&r, style(), FALSE, ex_style());
        w = r.right - r.left;
        h = r.bottom - r.top;
    }
    // The size is rounded on its own and then added to the corner, so it does not change by a
    // pixel with the form's position.
    const int left = px(design_left / tx), top = px(design_top / ty);
    return RECT{left, top, left + w, top + h};
}

RECT Form::window_rect() const {
    RECT r;
    if (hwnd_ && GetWindowRect(hwnd_, &r)) return r;
    return design_rect();
}

RECT Form::client_rect() const {
    RECT r;
    if (hwnd_ && GetClientRect(hwnd_, &r)) return r;
    // The frame that the window will have around its client area.
    RECT frame = {0, 0, 0, 0};
    // Growing an empty rectangle leaves just the frame: edges at -3 and 3 mean 6 pixels, so an
    // outer width of 320 leaves a client width of 314.
    AdjustWindowRectEx(&frame, style(), FALSE, ex_style());
    const RECT outer = design_rect();
    const LONG w = (outer.right - outer.left) - (frame.right - frame.left);
    const LONG h = (outer.bottom - outer.top) - (frame.bottom - frame.top);
    return RECT{0, 0, w > 0 ? w : 0, h > 0 ? h : 0};
}

void Form::create_window() {
    register_form_class();
    const RECT r = design_rect();
    // The style has no WS_VISIBLE, so the window stays hidden until Show. Messages sent during
    // creation go to DefWindowProcW.
    hwnd_ = CreateWindowExW(ex_style(), kFormClass, widen(caption).c_str(), style(), r.left, r.top,
                            r.right - r.left, r.bottom - r.top, App::Window(), nullptr, App::Instance(), nullptr);
    // The object must be attached before the procedure is swapped, since proc looks it up for each
    // message.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Form::proc));
    HICON big = static_cast<HICON>(LoadImageW(App::Instance(), MAKEINTRESOURCEW(icon_resource), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    HICON small = static_cast<HICON>(LoadImageW(App::Instance(), MAKEINTRESOURCEW(icon_resource), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    if (big) SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (small) SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    // Controls stack in declaration order: a later one lies above an earlier sibling.
    for (Control* c : controls_) c->create();
}

void Form::Load() {
    if (Loaded()) return;
    create_window();
    // Listed before the handler runs, so Form_Load already finds its own form among the loaded
    // ones. A nested Load returns at once because hwnd_ is set.
    g_loaded.push_back(this);
    // While this is set, size and activation messages caused by Form_Load raise no events.
    in_load_ = true;
    run_event([this] { Form_Load(); });
    in_load_ = false;
}

void Form::Show() {
    Load();
    // Form_Load may have unloaded the form again. A form already visible is left alone and raises
    // nothing.
    if (!Loaded() || IsWindowVisible(hwnd_)) return;
    // A maximised form fills the screen, so it is not centred. Otherwise a 320 pixel wide form on
    // a 1920 pixel screen starts at 800.
    if (centred && !maximised) {
        RECT r;
        GetWindowRect(hwnd_, &r);
        int w = r.right - r.left, h = r.bottom - r.top;
        SetWindowPos(hwnd_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2,
                     0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Mutes the size and activation messages that ShowWindow sends, as Show raises both events
    // itself below; without it they could come twice or in another order.
    showing_ = true;
    ShowWindow(hwnd_, maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    showing_ = false;
    // The first showing always raises Resize, then Activate, in that order.
    run_event([this] { Form_Resize(); });
    // The Resize handler may have unloaded this form or activated another, so both are tested
    // again.
    if (Loaded() && GetActiveWindow() == hwnd_) became_active();
    if (Loaded()) UpdateWindow(hwnd_);
}

void Form::Unload() {
    if (!Loaded()) return;
    int16_t cancel = 0;
    run_event([&] { Form_Unload(cancel); });
    // A nonzero cancel keeps the form. The handler may also have unloaded it through a nested
    // call, and then the work is already done.
    if (cancel || !Loaded()) return;
    HWND h = hwnd_;
    // Cleared before DestroyWindow, so messages sent during destruction fail the test in proc and
    // raise no events on a form that is going away.
    hwnd_ = nullptr;
    g_loaded.erase(std::remove(g_loaded.begin(), g_loaded.end(), this), g_loaded.end());
    if (g_active_form == this) g_active_form = nullptr;
    DestroyWindow(h);
    run_event([this] { Form_Terminate(); });
    // Tested after Form_Terminate, so a form loaded by that handler keeps the program running.
    if (g_loaded.empty()) End();
}

void Form::became_active() {
    if (g_active_form == this) return;
    Form* previous = g_active_form;
    // Set before the handlers run, so a nested call for the same form returns at once.
    g_active_form = this;
    // Deactivate only between this program's own windows.
    if (previous && previous->Loaded()) run_event([previous] { previous->Form_Deactivate(); });
    // Form_Deactivate of the other form may have unloaded this one.
    if (Loaded()) run_event([this] { Form_Activate(); });
}

void Form::close_request() {
    // A close request during a handler is dropped, not put off; the user has to ask again.
    if (event_running()) return;
    Unload();
}

// Without a window (not loaded yet, or unloaded) these answer the place and size that the window is
// made with when the form is loaded, so that they read the same just before and just after Load.
float Form::Left() const { return static_cast<float>(window_rect().left * TwipsPerPixelX()); }
float Form::Top() const { return static_cast<float>(window_rect().top * TwipsPerPixelY()); }
float Form::Width() const {
    const RECT r = window_rect();
    return static_cast<float>((r.right - r.left) * TwipsPerPixelX());
}
float Form::Height() const {
    const RECT r = window_rect();
    return static_cast<float>((r.bottom - r.top) * TwipsPerPixelY());
}

void Form::SetWidth(float twips) { Move(Left(), Top(), twips, Height()); }
void Form::SetHeight(float twips) { Move(Left(), Top(), Width(), twips); }

void Form::Move(float left, float top, float width, float height) {
    double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    // Negative sizes become 0; positions may be negative.
    SetWindowPos(hwnd_, nullptr, px(left / tx), px(top / ty), std::max(0, px(width / tx)), std::max(0, px(height / ty)),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The client rectangle starts at 0, so its right edge is the width. At 15 twips per pixel, 320
// pixels read as 4800 in twips and 320 in pixels.
float Form::ScaleWidth() const { return static_cast<float>(client_rect().right / pixels_per_unit_x()); }
float Form::ScaleHeight() const { return static_cast<float>(client_rect().bottom / pixels_per_unit_y()); }

bool Form::any_loaded() { return !g_loaded.empty(); }

HWND Form::active_visible_window() {
    HWND active = GetActiveWindow();
    for (Form* f : g_loaded)
        if (f->hwnd_ == active && IsWindowVisible(active)) return active;
    return nullptr;
}

void Form::apply_task_visibility() {
    for (Form* f : g_loaded) {
        // Forms with a taskbar button of their own keep their style.
        if (f->show_in_taskbar) continue;
        LONG ex = GetWindowLongW(f->hwnd_, GWL_EXSTYLE);
        SetWindowLongW(f->hwnd_, GWL_EXSTYLE, App::TaskVisible() ? (ex & ~WS_EX_TOOLWINDOW) : (ex | WS_EX_TOOLWINDOW));
    }
}

void Form::flush_deferred_events() {
    // A size change that came while a handler ran raises Resize once, now, with the size as it is.
    // Resize may end or load forms, so the list is walked afresh after each one.
    for (bool again = true; again;) {
        again = false;
        for (Form* f : g_loaded)
            if (f->resize_deferred_) {
                // Cleared before the handler runs, so a size change made inside it can set the
                // flag again. A hidden or minimised form loses the put-off event.
                f->resize_deferred_ = false;
                if (IsWindowVisible(f->hwnd_) && !IsIconic(f->hwnd_)) {
                    run_event([f] { f->Form_Resize(); });
                    again = true;
                    break;
                }
            }
    }
    for (Form* f : g_loaded)
        for (Control* c : f->controls_)
            if (auto* p = dynamic_cast<PictureBox*>(c); p && p->paint_deferred_) {
                p->paint_deferred_ = false;
                InvalidateRect(p->hwnd_, nullptr, FALSE);
            }
}

LRESULT CALLBACK Form::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Covers a window with no object attached and one whose form has already let go of it in
    // Unload.
    if (!self || self->hwnd_ != hwnd) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->handle(msg, wp, lp);
}

LRESULT Form::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SIZE:
        if (!in_load_ && !showing_ && IsWindowVisible(hwnd_) && wp != SIZE_MINIMIZED) {
            if (event_running())
                resize_deferred_ = true;  // e.g. during a message box inside a handler
            else
                run_event([this] { Form_Resize(); });
        }
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE && !showing_ && !in_load_ && !event_running()) became_active();
        // DefWindowProcW must still see the message, as it sets the keyboard focus.
        break;
    case WM_CLOSE:
        close_request();
        // The default handling would destroy the window without asking Form_Unload.
        return 0;
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(hwnd_, &r);
        HBRUSH b = CreateSolidBrush(back_color);
        FillRect(reinterpret_cast<HDC>(wp), &r, b);
        DeleteObject(b);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also validates the window; without it WM_PAINT would keep coming. Labels on a
        // picture control are left out here.
        HDC dc = BeginPaint(hwnd_, &ps);
        for (Control* c : controls_)
            if (auto* l = dynamic_cast<Label*>(c); l && !l->on_picture()) l->paint(dc, back_color);
        EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_TIMER:
        for (Control* c : controls_)
            if (auto* t = dynamic_cast<Timer*>(c); t && t->id_ == wp) {
                // A tick that falls due during a handler is lost, not queued.
                if (t->enabled_ && t->Tick && !event_running()) run_event([t] { t->Tick(); });
                return 0;
            }
        return 0;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace toolkit
