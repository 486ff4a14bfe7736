/*
 * Builds the settings window as a fixed-size white form whose single picture control shows the
 * help card, and hands out one instance that is made on the first call and kept until the program
 * ends.
 */
#include "saver/settings_form.h"

#include "assets/resource_ids.h"
#include "saver/startup.h"

FrmAyarlar::FrmAyarlar() : Form(EkranKoruYordam::SaverTitle), Picture1(*this) {
    border = toolkit::BorderStyle::FixedSingle;
    min_button = max_button = false;
    centred = true;
    show_in_taskbar = true;
    icon_resource = IDI_MORVALEN;
    scale_mode = toolkit::ScaleMode::Twips;
    back_color = RGB(255, 255, 255);
    design_left = 4545;
    design_top = 2355;
    design_client_width = 9750;
    design_client_height = 3615;
    font.name = "Times New Roman";
    font.size_pt = 14.25f;
    font.bold = true;
    font.italic = true;
    font.charset = 162;

    // The control is 15 twips narrower than the client area, 9735 against 9750: one pixel at 96
    // dpi.
    Picture1.design_left = 0;
    Picture1.design_top = 0;
    Picture1.design_width = 9735;
    Picture1.design_height = 3615;
    Picture1.picture_resource = IDR_HELP_CARD;
}

FrmAyarlar& TheFrmAyarlar() {
    static FrmAyarlar* form = new FrmAyarlar();
    return *form;
}
