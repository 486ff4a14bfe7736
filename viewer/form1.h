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

    // Undoes what the load put in place and ends the program.
    [[noreturn]] void clean_exit();

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Unload(int16_t& cancel) override;
    void Form_Terminate() override;
};

// The one viewer window of the program, made on first use.
Form1& TheForm1();
// The viewer window if it has been made, else null; never makes it.
Form1* Form1IfMade();

}  // namespace viewer
