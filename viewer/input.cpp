// The keyboard commands and mouse-look of the viewer window: the six picture controls' KeyDown and MouseMove
// handlers, and the platform-free steps' effects done with the help card, the cursor, GL and the clean exit.
#include <windows.h>

#include "toolkit/failure.h"
#include "viewer/cursor.h"
#include "viewer/form1.h"
#include "viewer/keys.h"
#include "viewer/lighting_gl.h"
#include "viewer/mouse_look.h"

namespace viewer {

namespace {

class Form1KeyEffects final : public KeyEffects {
public:
    explicit Form1KeyEffects(Form1& f) : f_(f) {}
    void FullRedraw() override { f_.FullRedraw(); }
    void QuickRedraw() override { f_.QuickRedraw(); }
    double ClientWidth() override { return f_.ScaleWidth(); }
    double ClientHeight() override { return f_.ScaleHeight(); }
    void SetHelpCardLeft(float left) override { f_.Picture2.SetLeft(left); }
    void SetHelpCardTop(float top) override { f_.Picture2.SetTop(top); }
    void SetHelpCardWidth(float width) override { f_.Picture2.SetWidth(width); }
    void SetHelpCardHeight(float height) override { f_.Picture2.SetHeight(height); }
    void SetHelpCardVisible(bool visible) override { f_.Picture2.SetVisible(visible); }
    bool HelpCardVisible() override { return f_.Picture2.Visible(); }
    void CleanExit() override { f_.clean_exit(); }
    void RunGl(const std::vector<GlCall>& calls) override { run_gl_calls(calls); }
    void otoc() override { f_.otoc(); }
    void Pohled() override { f_.Pohled(); }

private:
    Form1& f_;
};

class Form1MouseLookEffects final : public MouseLookEffects {
public:
    explicit Form1MouseLookEffects(Form1& f) : f_(f) {}
    void FullRedraw() override { f_.FullRedraw(); }
    void QuickRedraw() override { f_.QuickRedraw(); }
    double ClientWidth() override { return f_.ScaleWidth(); }
    double ClientHeight() override { return f_.ScaleHeight(); }
    void SetCursorPos(int32_t x, int32_t y) override { ::SetCursorPos(x, y); }
    void ReadCursor() override { Fare::ReadCursor(); }

private:
    Form1& f_;
};

}  // namespace

void Form1::key_isle(int16_t& KeyCode) {
    Form1KeyEffects fx(*this);
    key_command(vs, KeyCode, fx);
}

void Form1::opengl_hareket(int32_t& X, int32_t& Y) {
    Form1MouseLookEffects fx(*this);
    mouse_look_step(vs, X, Y, fx);
}

void Form1::bind_input() {
    for (toolkit::PictureBox* p :
         {&Picture1, &Picture2, &Foto_Buyuk, &Foto_Kucuk, &Foto_Orta_Mesaj, &Foto_Dusuk_Mesaj}) {
        // The key code alone: the shift state plays no part.
        p->KeyDown = [this](int16_t& key_code, int16_t) { key_isle(key_code); };
        // Each statement on its own: a failed step still restarts the tour's count. The event's own position
        // is not used; the step works with the position it read last.
        p->MouseMove = [this](int16_t, int16_t, float, float) {
            toolkit::resume_next([this] { opengl_hareket(Fare::CursorPoint.x, Fare::CursorPoint.y); });
            toolkit::resume_next([this] { vs.TourTick = 0; });
        };
    }
}

}  // namespace viewer
