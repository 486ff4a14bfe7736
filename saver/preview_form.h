// The preview pane: a black panel with the saver's lines of text, put into the host's preview window.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

#include "toolkit/form.h"

namespace EkranKoruYordam {

// The pane's state, beside the start-up's PreviewParent and twips per pixel.
struct ClientRect32 {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};
extern int16_t PaneAttached;      // -1 while the pane is a child of the host window
extern ClientRect32 HostClientRect;  // the host's client rectangle, pixels, as the load read it
extern int32_t KeptPreviewProc;   // the pane's procedure before the hook; 0 while no hook is in place

void HookPreviewWindow(HWND hWnd);
void UnhookPreviewWindow(HWND hWnd);
LRESULT CALLBACK PreviewWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace EkranKoruYordam

class FrmÖnizleme : public toolkit::Form {
public:
    FrmÖnizleme();
    toolkit::Timer Timer1;
    toolkit::PictureBox Picture1;
    // The array Label1, by index; 2 lies on the form, the others on Picture1.
    std::array<toolkit::Label*, 6> Label1{};

    static const char* const kMakerLine;  // label 4

protected:
    void Form_Load() override;
    void Form_Unload(int16_t& cancel) override;

private:
    void Timer1_Timer();
    toolkit::Label label0_, label1_, label3_, label5_, label4_, label2_;
};

// The one preview form of the program, made on first use.
FrmÖnizleme& TheFrmÖnizleme();
