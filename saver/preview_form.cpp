/*
 * Shows the saver's small preview by placing the Picture1 pane inside the host window named by
 * PreviewParent. Loading the form hooks the pane's window procedure, sizes the pane to the host
 * and moves it there. From then on PaneAttached links the window procedure to the timer: a close
 * message detaches the pane, and a later tick unloads the form, which removes the hook.
 * PreviewParent must be set before the form loads.
 */
#include "saver/preview_form.h"

#include "assets/resource_ids.h"
#include "saver/startup.h"
#include "toolkit/convert.h"

namespace EkranKoruYordam {

// -1 while the pane sits in the host, 0 before that and after WM_CLOSE.
int16_t PaneAttached = 0;
ClientRect32 HostClientRect;
// The pane's former window procedure as a 32-bit number; 0 means not hooked.
int32_t KeptPreviewProc = 0;

// Passing the address through LONG loses nothing only in a 32-bit build. A second call without an
// unhook would keep PreviewWindowProc itself as the former procedure and make it call itself
// endlessly.
void HookPreviewWindow(HWND hWnd) {
    KeptPreviewProc = static_cast<int32_t>(
        SetWindowLongA(hWnd, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(&PreviewWindowProc))));
}

// The zero test makes a repeated call harmless and keeps a null procedure from being installed.
void UnhookPreviewWindow(HWND hWnd) {
    if (KeptPreviewProc == 0) return;
    SetWindowLongA(hWnd, GWL_WNDPROC, KeptPreviewProc);
    KeptPreviewProc = 0;
}

LRESULT CALLBACK PreviewWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (KeptPreviewProc == 0) return 0;
    if (msg != WM_CLOSE)
        return CallWindowProcA(reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(KeptPreviewProc)), hWnd, msg, wParam,
                               lParam);
    // The host closes its preview: the pane goes back into the hidden form instead of being destroyed,
    // and the next tick unloads the form.
    FrmÖnizleme& form = TheFrmÖnizleme();
    // WM_CLOSE is not forwarded, because default handling would destroy the pane. The hook stays
    // until Form_Unload, so later messages still reach the former procedure.
    SetParent(form.Picture1.hWnd(), form.hWnd());
    PaneAttached = 0;
    return 0;
}

}  // namespace EkranKoruYordam

using namespace EkranKoruYordam;

namespace {

void set_label(toolkit::Label& l, int index, const char* caption, COLORREF colour, float size_pt, bool bold,
               bool italic, float left, float top, float width, float height) {
    l.index = index;
    l.caption = caption;
    l.fore_color = colour;
    l.transparent = true;
    l.auto_size = true;
    l.font.name = "Times New Roman";
    l.font.charset = 162;  // Turkish
    l.font.size_pt = size_pt;
    l.font.bold = bold;
    l.font.italic = italic;
    l.left = left;
    l.top = top;
    l.width = width;  // as stored; the first paint fits them to the caption
    l.height = height;
}

}  // namespace

// A reserved example domain, so that the line names no real site.
const char* const FrmÖnizleme::kMakerLine = "example.com";

FrmÖnizleme::FrmÖnizleme()
    : Form(SaverTitle),
      Timer1(*this),
      Picture1(*this),
      label0_(Picture1),
      label1_(Picture1),
      label3_(Picture1),
      label5_(Picture1),
      label4_(Picture1),
      label2_(*this) {
    border = toolkit::BorderStyle::None;
    back_color = RGB(0, 0, 0);
    min_button = max_button = false;
    show_in_taskbar = false;
    icon_resource = IDI_MORVALEN;
    scale_mode = toolkit::ScaleMode::Twips;

    // Ticks come 400 ms apart, so a vanished host is noticed after roughly that time.
    Timer1.interval = 400;
    Timer1.Tick = [this] { Timer1_Timer(); };

    Picture1.back_color = RGB(0, 0, 0);
    Picture1.border = toolkit::BorderStyle::None;
    Picture1.scale_mode = toolkit::ScaleMode::Twips;
    Picture1.design_left = 120;
    Picture1.design_top = 0;
    Picture1.design_width = 2055;
    Picture1.design_height = 1680;

    const COLORREF white = RGB(255, 255, 255), red = RGB(255, 0, 0);
    set_label(label0_, 0, "Morvalen", white, 14.25f, false, false, 480, 0, 1335, 315);
    set_label(label1_, 1, "", white, 14.25f, false, false, 480, 240, 1260, 315);
    set_label(label3_, 3, "Ekran Koruyucu", white, 9.75f, false, false, 480, 720, 1305, 225);
    set_label(label5_, 5, "( Ver.1.0.0.3 )", white, 9.75f, false, false, 600, 960, 1020, 225);
    set_label(label4_, 4, kMakerLine, red, 14.25f, true, false, 240, 1320, 1635, 330);
    set_label(label2_, 2, "", white, 14.25f, true, true, 0, 0, 75, 330);
    // Ordered by index, not by construction, so Label1[n] is the label whose index is n. label2_
    // sits on the form itself and does not travel with the pane.
    Label1 = {&label0_, &label1_, &label2_, &label3_, &label4_, &label5_};
}

void FrmÖnizleme::Form_Load() {
    HookPreviewWindow(Picture1.hWnd());
    RECT r;
    // When the call fails, HostClientRect keeps its earlier values and the pane is sized from
    // those.
    if (GetClientRect(reinterpret_cast<HWND>(static_cast<LONG_PTR>(PreviewParent)), &r)) {
        HostClientRect.Left = r.left;
        HostClientRect.Top = r.top;
        HostClientRect.Right = r.right;
        HostClientRect.Bottom = r.bottom;
    }
    // Twips from pixels in 32-bit integers; the toolkit turns them back into exactly the host's pixels.
    const int32_t width = toolkit::to_int32(static_cast<double>(HostClientRect.Right - HostClientRect.Left) *
                                            static_cast<double>(TwipsPerPixelX));
    // At 15 twips per pixel, a host 112 pixels high gives 1680 twips.
    const int32_t height = toolkit::to_int32(static_cast<double>(HostClientRect.Bottom - HostClientRect.Top) *
                                             static_cast<double>(TwipsPerPixelY));
    Picture1.Move(0, 0, static_cast<float>(width), static_cast<float>(height));
    SetParent(Picture1.hWnd(), reinterpret_cast<HWND>(static_cast<LONG_PTR>(PreviewParent)));
    // Set last, since a tick that finds any other value unloads the form.
    PaneAttached = -1;
}

void FrmÖnizleme::Timer1_Timer() {
    // Asked on every tick, also once the pane is detached.
    const BOOL host_exists = IsWindow(reinterpret_cast<HWND>(static_cast<LONG_PTR>(PreviewParent)));
    if (host_exists == 0 || PaneAttached != -1) Unload();
}

void FrmÖnizleme::Form_Unload(int16_t&) { UnhookPreviewWindow(Picture1.hWnd()); }

// Built on the first call; the window procedure, which receives only a window handle, reaches the
// form through here.
FrmÖnizleme& TheFrmÖnizleme() {
    static FrmÖnizleme* form = new FrmÖnizleme();  // lives until the program ends; never destroyed
    return *form;
}
