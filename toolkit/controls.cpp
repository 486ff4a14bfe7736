#include <windowsx.h>

#include <cmath>

#include "toolkit/app.h"
#include "toolkit/failure.h"
#include "toolkit/form.h"

namespace toolkit {

namespace {

const wchar_t kPictureClass[] = L"MorvalenPicture";

void register_picture_class() {
    static bool done = false;
    if (done) return;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    // Own DC: the render surface keeps its pixel format and context for the whole run.
    wc.style = CS_OWNDC | CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = App::Instance();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kPictureClass;
    RegisterClassExW(&wc);
    done = true;
}

int px(double v) { return static_cast<int>(std::lround(v)); }

int16_t shift_state() {
    int16_t s = 0;
    if (GetKeyState(VK_SHIFT) < 0) s |= 1;
    if (GetKeyState(VK_CONTROL) < 0) s |= 2;
    if (GetKeyState(VK_MENU) < 0) s |= 4;
    return s;
}

}  // namespace

Control::Control(Form& form, PictureBox* container) : form_(&form), container_(container) {
    form.controls_.push_back(this);
}

// ---- picture controls ----

PictureBox::PictureBox(Form& form) : Control(form, nullptr), back_color(GetSysColor(COLOR_WINDOW)) {}
PictureBox::PictureBox(PictureBox& container)
    : Control(container.form(), &container), back_color(GetSysColor(COLOR_WINDOW)) {}

double PictureBox::pixels_per_unit_x() const { return scale_mode == ScaleMode::Pixels ? 1.0 : 1.0 / TwipsPerPixelX(); }
double PictureBox::pixels_per_unit_y() const { return scale_mode == ScaleMode::Pixels ? 1.0 : 1.0 / TwipsPerPixelY(); }

double PictureBox::container_pixels_per_unit_x() const {
    return container_ ? container_->pixels_per_unit_x() : form_->pixels_per_unit_x();
}
double PictureBox::container_pixels_per_unit_y() const {
    return container_ ? container_->pixels_per_unit_y() : form_->pixels_per_unit_y();
}

HWND PictureBox::parent_hwnd() const { return container_ ? container_->hwnd_ : form_->hwnd_; }

void PictureBox::create() {
    register_picture_class();
    left_ = design_left;
    top_ = design_top;
    width_ = design_width;
    height_ = design_height;
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (design_visible ? WS_VISIBLE : 0);
    DWORD ex = border == BorderStyle::FixedSingle ? WS_EX_CLIENTEDGE : 0;
    double sx = container_pixels_per_unit_x(), sy = container_pixels_per_unit_y();
    hwnd_ = CreateWindowExW(ex, kPictureClass, L"", style, px(left_ * sx), px(top_ * sy), px(width_ * sx),
                            px(height_ * sy), parent_hwnd(), nullptr, App::Instance(), nullptr);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PictureBox::proc));
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    hdc_ = GetDC(hwnd_);  // with CS_OWNDC this is the control's one DC; it is never released
}

void PictureBox::place() {
    double sx = container_pixels_per_unit_x(), sy = container_pixels_per_unit_y();
    int w = px(width_ * sx), h = px(height_ * sy);
    SetWindowPos(hwnd_, nullptr, px(left_ * sx), px(top_ * sy), w < 0 ? 0 : w, h < 0 ? 0 : h,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

float PictureBox::Left() const { return left_; }
float PictureBox::Top() const { return top_; }
float PictureBox::Width() const { return width_; }
float PictureBox::Height() const { return height_; }
void PictureBox::SetLeft(float v) { left_ = v; place(); }
void PictureBox::SetTop(float v) { top_ = v; place(); }
void PictureBox::SetWidth(float v) {
    if (v < 0) throw Failure(kErrInvalidPropertyValue);
    width_ = v;
    place();
}
void PictureBox::SetHeight(float v) {
    if (v < 0) throw Failure(kErrInvalidPropertyValue);
    height_ = v;
    place();
}
void PictureBox::Move(float left, float top, float width, float height) {
    if (width < 0 || height < 0) throw Failure(kErrInvalidPropertyValue);
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    place();
}

float PictureBox::ScaleWidth() const {
    RECT r;
    GetClientRect(hwnd_, &r);
    return static_cast<float>(r.right / pixels_per_unit_x());
}
float PictureBox::ScaleHeight() const {
    RECT r;
    GetClientRect(hwnd_, &r);
    return static_cast<float>(r.bottom / pixels_per_unit_y());
}

void PictureBox::paint_labels(HDC dc) {
    for (Control* c : form_->controls_)
        if (auto* l = dynamic_cast<Label*>(c); l && l->container_ == this) l->paint(dc, back_color);
}

bool PictureBox::Visible() const { return (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0; }

void PictureBox::SetVisible(bool visible) {
    ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

void PictureBox::SetFocus() {
    // A hidden control, or one on a hidden window, cannot take the focus.
    if (!IsWindowVisible(hwnd_) || !IsWindowEnabled(hwnd_)) throw Failure(kErrInvalidCall);
    // The focus activates the control's window. A program whose window another program's has replaced in
    // the foreground does not take the activation back that way: the platform lets a thread activate its
    // own window while in the background, which would hide the switch from the program.
    if (GetAncestor(hwnd_, GA_ROOT) != GetActiveWindow()) {
        HWND foreground = GetForegroundWindow();
        if (foreground && GetWindowThreadProcessId(foreground, nullptr) != GetCurrentThreadId()) return;
    }
    ::SetFocus(hwnd_);
}

LRESULT CALLBACK PictureBox::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<PictureBox*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || self->hwnd_ != hwnd) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->handle(msg, wp, lp);
}

LRESULT PictureBox::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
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
        HDC dc = BeginPaint(hwnd_, &ps);
        const Dib* pic = nullptr;
        if (picture_resource) {
            try {
                pic = Picture();
            } catch (...) {
                // A picture that cannot be decoded is not drawn; nothing may leave the window procedure.
            }
        }
        if (pic) {
            BITMAPINFO bi = {};
            bi.bmiHeader.biSize = sizeof bi.bmiHeader;
            bi.bmiHeader.biWidth = pic->width;
            bi.bmiHeader.biHeight = pic->height;
            bi.bmiHeader.biPlanes = 1;
            bi.bmiHeader.biBitCount = 24;
            bi.bmiHeader.biCompression = BI_RGB;
            // Unscaled from the inner top-left corner; the client area clips it.
            SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(pic->width), static_cast<DWORD>(pic->height), 0, 0, 0,
                              static_cast<UINT>(pic->height), pic->bits.data(), &bi, DIB_RGB_COLORS);
        }
        // Its labels lie over its picture; the client area cuts off what falls outside it.
        paint_labels(dc);
        EndPaint(hwnd_, &ps);
        if (Paint) {
            if (event_running())
                paint_deferred_ = true;
            else
                run_event([this] { Paint(); });
        }
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (KeyDown && !event_running()) {
            int16_t code = static_cast<int16_t>(wp & 0xFFFF);
            int16_t shift = shift_state();
            run_event([&] { KeyDown(code, shift); });
        }
        if (msg == WM_SYSKEYDOWN && wp == VK_F10) return 0;  // no menu loop on a window without a menu
        break;
    case WM_SYSKEYUP:
        if (wp == VK_F10) return 0;
        break;
    case WM_MOUSEMOVE:
        if (MouseMove && !event_running()) {
            int16_t button = static_cast<int16_t>(((wp & MK_LBUTTON) ? 1 : 0) | ((wp & MK_RBUTTON) ? 2 : 0) |
                                                  ((wp & MK_MBUTTON) ? 4 : 0));
            int16_t shift = static_cast<int16_t>(((wp & MK_SHIFT) ? 1 : 0) | ((wp & MK_CONTROL) ? 2 : 0) |
                                                 (GetKeyState(VK_MENU) < 0 ? 4 : 0));
            float x = static_cast<float>(GET_X_LPARAM(lp)), y = static_cast<float>(GET_Y_LPARAM(lp));
            run_event([&] { MouseMove(button, shift, x, y); });
        }
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

// ---- labels ----

Label::Label(Form& form) : Control(form, nullptr) {}
Label::Label(PictureBox& container) : Control(container.form(), &container) {}

double Label::units_x() const { return container_ ? container_->pixels_per_unit_x() : form_->pixels_per_unit_x(); }
double Label::units_y() const { return container_ ? container_->pixels_per_unit_y() : form_->pixels_per_unit_y(); }

void Label::SetCaption(const std::string& text) {
    caption = text;
    HWND drawn_by = container_ ? container_->hWnd() : form_->hWnd();
    if (drawn_by) InvalidateRect(drawn_by, nullptr, TRUE);
}

void Label::fit(HDC dc) {
    if (!hfont_) {
        int height = -MulDiv(static_cast<int>(std::lround(font.size_pt * 100)), GetDeviceCaps(dc, LOGPIXELSY), 7200);
        hfont_ = CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, FALSE, FALSE,
                             static_cast<DWORD>(font.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH, widen(font.name).c_str());
    }
    if (auto_size) {
        HGDIOBJ old = SelectObject(dc, hfont_);
        std::wstring w = widen(caption);
        SIZE sz = {};
        GetTextExtentPoint32W(dc, w.c_str(), static_cast<int>(w.size()), &sz);
        SelectObject(dc, old);
        width = static_cast<float>(sz.cx / units_x());
        height = static_cast<float>(sz.cy / units_y());
    }
}

void Label::paint(HDC dc, COLORREF container_back) {
    if (!visible) return;
    fit(dc);
    HGDIOBJ old = SelectObject(dc, hfont_);
    SetTextColor(dc, fore_color);
    SetBkMode(dc, transparent ? TRANSPARENT : OPAQUE);
    SetBkColor(dc, container_back);
    RECT r = {px(left * units_x()), px(top * units_y()), 0, 0};
    r.right = r.left + px(width * units_x());
    r.bottom = r.top + px(height * units_y());
    std::wstring w = widen(caption);
    DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &r, DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
    SelectObject(dc, old);
}

// ---- timers ----

Timer::Timer(Form& form) : Control(form, nullptr) {}
Timer::Timer(PictureBox& container) : Control(container.form(), &container) {}

void Timer::create() {
    static UINT_PTR next_id = 1;
    id_ = next_id++;
    enabled_ = design_enabled;
    arm();
}

void Timer::arm() {
    if (!form_->hWnd()) return;
    if (enabled_ && interval > 0)
        SetTimer(form_->hWnd(), id_, static_cast<UINT>(interval), nullptr);  // the platform clamps to its minimum
    else
        KillTimer(form_->hWnd(), id_);
}

void Timer::SetEnabled(bool enabled) {
    // Switching on a running timer changes nothing; it keeps its count.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    arm();
}

}  // namespace toolkit
