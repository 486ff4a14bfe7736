// The full-screen viewer window: its controls, the viewer's state and its event handlers.
#pragma once

#include <cstdint>

#include "toolkit/form.h"
#include "viewer/view_state.h"

namespace viewer {

class Form1 : public toolkit::Form {
public:
    Form1();

    ViewState vs;

    // Declared bottom to top: Picture2 lies above Picture1, the notices above the render surface.
    toolkit::Timer Timer1;
    toolkit::PictureBox Picture1;
    toolkit::PictureBox Foto_Buyuk;
    toolkit::PictureBox Foto_Kucuk;
    toolkit::PictureBox Foto_Orta_Mesaj;
    toolkit::PictureBox Foto_Dusuk_Mesaj;
    toolkit::Timer Timer2;
    toolkit::PictureBox Picture2;
    toolkit::Label Label1;

    // OpenGL set-up and the texture.
    void opengl_ayarlar1();
    void LoadGLTextures();

    // Drawing and the view.
    void Objekt();
    void Picture1_Paint();
    void otoc();
    void Pohled();
    void kamera();
    void FullRedraw();
    void QuickRedraw();

    // One zoom step for one wheel message.
    void scroll_move(int32_t wParam);

    // The tour tick and the notice tick.
    void Timer1_Timer();
    void Timer2_Timer();

    // Copies the program's file into the system directory as a screen saver; nothing in the saver calls it.
    void ekran_koruyucu_yap();

    // Undoes what the load put in place and ends the program.
    [[noreturn]] void clean_exit();

    // One keyboard command; one mouse-look step with the cursor position it was handed.
    void key_isle(int16_t& KeyCode);
    void opengl_hareket(int32_t& X, int32_t& Y);

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Unload(int16_t& cancel) override;
    void Form_Terminate() override;

private:
    void bind_input();  // the six picture controls' KeyDown and MouseMove handlers
};

// The one viewer window of the program, made on first use.
Form1& TheForm1();
// The viewer window if it has been made, else null; never makes it.
Form1* Form1IfMade();

}  // namespace viewer
