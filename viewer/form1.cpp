/*
 * Builds the full-screen viewer window and runs its life from load to exit. The constructor only
 * sets properties and connects handlers; Form_Load prepares the view, OpenGL, the wheel hook and
 * the cursor, and Form_Resize fits the render surface and redraws. Deactivation, unloading and
 * termination all end in clean_exit, which undoes the hook and the cursor hiding before it ends
 * the program. TheForm1 makes the single instance on first use.
 */
#include "viewer/form1.h"

#include "assets/resource_ids.h"
#include "saver/startup.h"
#include "toolkit/app.h"
#include "viewer/form_redraws.h"
#include "viewer/wheel_hook.h"
#include "viewer/zoom.h"

namespace viewer {

namespace {

// Centres a 610 by 80 notice: 305 and 40 are half its size. A 1920 by 1080 form gives left 655 and
// top 500; a width of 1367 gives left 378.5.
void place_notice(toolkit::PictureBox& notice, const toolkit::Form& form) {
    // Worked out in double precision, handed over as singles: an odd size leaves a half pixel.
    notice.SetLeft(static_cast<float>(form.ScaleWidth() / 2.0 - 305));
    notice.SetTop(static_cast<float>(form.ScaleHeight() / 2.0 - 40));
    notice.SetWidth(610);
    notice.SetHeight(80);
}

}  // namespace

Form1::Form1()
    : Form(EkranKoruYordam::SaverTitle),
      Timer1(*this),
      Picture1(*this),
      Foto_Buyuk(Picture1),
      Foto_Kucuk(Picture1),
      Foto_Orta_Mesaj(Picture1),
      Foto_Dusuk_Mesaj(Picture1),
      Timer2(Picture1),
      Picture2(*this),
      Label1(*this) {
    border = toolkit::BorderStyle::None;
    maximised = true;
    min_button = max_button = false;
    show_in_taskbar = false;
    key_preview = true;
    icon_resource = IDI_MORVALEN;
    scale_mode = toolkit::ScaleMode::Pixels;

    Picture1.border = toolkit::BorderStyle::None;
    Picture1.design_left = Picture1.design_top = 0;

    Picture2.design_visible = false;
    Picture2.design_width = 650;
    Picture2.design_height = 290;
    Picture2.picture_resource = IDR_HELP_CARD;

    // Both notices share the size that place_notice sets again at each resize; keep the two places
    // in step.
    for (toolkit::PictureBox* notice : {&Foto_Orta_Mesaj, &Foto_Dusuk_Mesaj}) {
        notice->design_visible = false;
        notice->design_width = 610;
        notice->design_height = 80;
    }
    Foto_Orta_Mesaj.picture_resource = IDR_NOTICE_MEDIUM;
    Foto_Dusuk_Mesaj.picture_resource = IDR_NOTICE_LOW;

    Foto_Buyuk.design_visible = false;
    Foto_Buyuk.design_width = Foto_Buyuk.design_height = 2048;
    Foto_Buyuk.picture_resource = IDR_PANORAMA_2048;
    Foto_Kucuk.design_visible = false;
    Foto_Kucuk.design_width = Foto_Kucuk.design_height = 1024;
    Foto_Kucuk.picture_resource = IDR_PANORAMA_1024;

    Timer1.interval = 1;
    Timer2.interval = 5000;

    Label1.caption = "F1 = Yardım - F10 Çıkış";
    Label1.left = 0;
    // 120 is in twips: at 15 twips per pixel the label's top lies at pixel 8.
    Label1.top = static_cast<float>(120 / toolkit::TwipsPerPixelY());
    Label1.font.charset = 162;  // Turkish: the hint has ı and Ç

    Picture1.Paint = [this] { Picture1_Paint(); };
    bind_input();
    Timer1.Tick = [this] { Timer1_Timer(); };
    Timer2.Tick = [this] { Timer2_Timer(); };
}

void Form1::Form_Load() {
    SetHeight(0);
    SetWidth(0);
    vs.Eye.x = 0;
    vs.Eye.y = 0;
    vs.Eye.z = 18;
    vs.FieldOfView = 100;
    // Needs Picture1's device context, and makes the GL context current that later redraws draw
    // into.
    opengl_ayarlar1();
    GLinicializace::HookWheel(Picture1.hWnd());
    toolkit::App::SetTaskVisible(false);
    // ShowCursor keeps a count, not a flag; this one step down is matched by the one step up in
    // clean_exit.
    ShowCursor(0);
    float w = toolkit::ScreenWidth();
    float h = toolkit::ScreenHeight();
    // Comes after the set-up because Form_Resize redraws, which needs the GL context, the eye and
    // the field of view.
    Move(0, 0, w, h);
}

void Form1::Form_Resize() {
    // Picture1 gets its size before FullRedraw, since Pohled and kamera read the viewport and
    // aspect from it.
    Picture1.SetWidth(ScaleWidth());
    Picture1.SetHeight(ScaleHeight());
    FullRedraw();
    place_notice(Foto_Dusuk_Mesaj, *this);
    place_notice(Foto_Orta_Mesaj, *this);
}

void Form1::Form_Activate() {
    // SWP_NOSIZE and SWP_NOMOVE make the four zeros ignored; only the stacking order and
    // visibility change.
    SetWindowPos(hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Picture1.SetFocus();
}

void Form1::clean_exit() {
    GLinicializace::UnhookWheel(Picture1.hWnd());
    ShowCursor(1);
    toolkit::End();
}

void Form1::scroll_move(int32_t wParam) {
    FormRedraws redraws(*this);
    wheel_zoom(vs, wParam, redraws);
}

// Losing activation ends the program just as closing does. clean_exit never returns, so
// Form_Unload leaves its cancel argument untouched.
void Form1::Form_Deactivate() { clean_exit(); }
void Form1::Form_Unload(int16_t&) { clean_exit(); }
void Form1::Form_Terminate() { clean_exit(); }

namespace {
Form1* g_form1 = nullptr;  // lives until the program ends; never destroyed
}  // namespace

Form1& TheForm1() {
    // The pointer is set only once the constructor has finished, so Form1IfMade still answers null
    // while the form is being built.
    if (!g_form1) g_form1 = new Form1();
    return *g_form1;
}

Form1* Form1IfMade() { return g_form1; }

}  // namespace viewer
