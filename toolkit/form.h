// Forms and their controls on Win32: top-level windows owned by the hidden application window,
// picture controls as child windows with a device context of their own, windowless labels, timers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/bitmap_file.h"

namespace toolkit {

enum class BorderStyle { None, FixedSingle };
enum class ScaleMode { Twips, Pixels };

struct FontSpec {
    std::string name = "MS Sans Serif";
    float size_pt = 8.25f;
    bool bold = false;
    bool italic = false;
    int charset = DEFAULT_CHARSET;
};

class Form;
class PictureBox;

// Anything that lives inside a form: a picture control, a label or a timer.
class Control {
public:
    virtual ~Control() = default;
    Form& form() const { return *form_; }

protected:
    Control(Form& form, PictureBox* container);
    Form* form_;
    PictureBox* container_;  // null when the control lies directly on the form
    friend class Form;
    virtual void create() {}
};

class PictureBox : public Control {
public:
    explicit PictureBox(Form& form);
    explicit PictureBox(PictureBox& container);
    PictureBox(const PictureBox&) = delete;
    PictureBox& operator=(const PictureBox&) = delete;

    // Design-time settings, in the container's scale.
    float design_left = 0, design_top = 0, design_width = 100, design_height = 100;
    bool design_visible = true;
    BorderStyle border = BorderStyle::FixedSingle;
    COLORREF back_color;  // the system's window colour unless set
    int picture_resource = 0;  // an embedded JPEG, decoded when first needed
    ScaleMode scale_mode = ScaleMode::Pixels;  // the inner scale: what its own controls and ScaleWidth measure in

    // Events.
    std::function<void(int16_t& key_code, int16_t shift)> KeyDown;
    std::function<void(int16_t button, int16_t shift, float x, float y)> MouseMove;
    std::function<void()> Paint;

    HWND hWnd() const { return hwnd_; }
    HDC hDC() const { return hdc_; }
    float Left() const;
    float Top() const;
    float Width() const;
    float Height() const;
    void SetLeft(float v);
    void SetTop(float v);
    void SetWidth(float v);
    void SetHeight(float v);
    void Move(float left, float top, float width, float height);
    float ScaleWidth() const;   // inner size, in the control's own scale
    float ScaleHeight() const;
    double pixels_per_unit_x() const;  // pixels of the inner area per unit of the control's own scale
    double pixels_per_unit_y() const;
    bool Visible() const;
    void SetVisible(bool visible);
    void SetFocus();
    void SavePicture(const std::string& path);  // the held picture as a 24-bit Windows bitmap file
    const Dib* Picture();  // decodes the held picture on first use; null when there is none

    // Pixels of the container per unit of its scale.
    double container_pixels_per_unit_x() const;
    double container_pixels_per_unit_y() const;

private:
    friend class Form;
    void create() override;
    void place();
    void paint_labels(HDC dc);
    static LRESULT CALLBACK proc(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    HWND parent_hwnd() const;

    HWND hwnd_ = nullptr;
    HDC hdc_ = nullptr;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;  // as last set, in the container's scale
    std::unique_ptr<Dib> decoded_;
    bool paint_deferred_ = false;
};

class Label : public Control {
public:
    explicit Label(Form& form);
    explicit Label(PictureBox& container);  // drawn by the picture control, so it goes wherever the control goes
    std::string caption;
    FontSpec font;
    COLORREF fore_color = RGB(0, 0, 0);
    bool transparent = true;
    bool auto_size = true;
    bool visible = true;
    float left = 0, top = 0, width = 0, height = 0;  // the container's scale
    int index = 0;  // its place in a control array
    bool on_picture() const { return container_ != nullptr; }

    void SetCaption(const std::string& text);

private:
    friend class Form;
    friend class PictureBox;
    void paint(HDC dc, COLORREF container_back);
    void fit(HDC dc);
    double units_x() const;  // pixels per unit of the container's scale
    double units_y() const;
    HFONT hfont_ = nullptr;
};

class Timer : public Control {
public:
    explicit Timer(Form& form);
    explicit Timer(PictureBox& container);
    int32_t interval = 0;  // ms; 0 never ticks
    bool design_enabled = true;
    std::function<void()> Tick;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

private:
    friend class Form;
    void create() override;
    void arm();
    bool enabled_ = false;
    UINT_PTR id_ = 0;
};

class Form {
public:
    explicit Form(std::string caption);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Design-time settings.
    std::string caption;
    BorderStyle border = BorderStyle::FixedSingle;
    bool maximised = false;
    bool min_button = true, max_button = true;
    bool centred = false;
    bool show_in_taskbar = true;
    bool key_preview = false;
    int icon_resource = 1;
    ScaleMode scale_mode = ScaleMode::Twips;
    COLORREF back_color;
    FontSpec font;
    float design_left = 0, design_top = 0, design_width = 4800, design_height = 3600;  // twips
    float design_client_width = 0, design_client_height = 0;  // twips; when set, they give the size

    void Load();    // creates the window and its controls hidden, starts the timers, raises Load
    void Show();    // modeless, without an owner form
    void Unload();  // raises Unload; the program ends when no form stays loaded
    bool Loaded() const { return hwnd_ != nullptr; }

    HWND hWnd() const { return hwnd_; }
    // Without a window these give what the window will have once loaded.
    float Left() const;
    float Top() const;
    float Width() const;   // twips, outer
    float Height() const;
    void SetWidth(float twips);
    void SetHeight(float twips);
    void Move(float left, float top, float width, float height);
    float ScaleWidth() const;  // the client area in the form's scale
    float ScaleHeight() const;
    double pixels_per_unit_x() const;
    double pixels_per_unit_y() const;

    static bool any_loaded();
    static HWND active_visible_window();
    static void flush_deferred_events();  // what messages asked for while another handler ran
    static void apply_task_visibility();

protected:
    virtual void Form_Load() {}
    virtual void Form_Resize() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Unload(int16_t& cancel) { (void)cancel; }
    virtual void Form_Terminate() {}

private:
    friend class Control;
    friend class PictureBox;
    friend class Timer;
    static LRESULT CALLBACK proc(HWND, UINT, WPARAM, LPARAM);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    void create_window();
    RECT design_rect() const;  // the window's rectangle as Load makes it, screen pixels
    RECT window_rect() const;  // the window's, or without one the design rectangle
    RECT client_rect() const;  // likewise for the client area
    void became_active();
    void close_request();
    DWORD style() const;
    DWORD ex_style() const;

    HWND hwnd_ = nullptr;
    std::vector<Control*> controls_;  // in the order they were declared
    bool in_load_ = false;
    bool showing_ = false;
    bool resize_deferred_ = false;
};

}  // namespace toolkit
