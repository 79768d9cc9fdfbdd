// The least an embedded X11 plugin editor can cost its host: an LV2 UI that puts one plain child
// window into the host's parent window, asks the host for the size it is given, and does nothing
// else (no drawing, no X events selected, no thread). tools/measure-editor.sh declares it as a
// second UI of the measured plugin and runs that plugin in jalv.gtk3 with it: what the host then
// spends beyond the console jalv is the host's own cost of showing any X11 editor.
//
// Like the plugin's own editor, it offers the host the idle interface (and does nothing in its idle
// calls). The window's size comes from the environment, TORVANE_FLOOR_UI_SIZE=<width>x<height>
// (default 640x480): the script gives it the size of the plugin's editor.
#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct FloorUi {
    Display* display = nullptr;
    Window window = 0;
};

const char* const floorUri = "urn:torvane:measure:x11-ui-floor";

void* featureData(const LV2_Feature* const* features, const char* uri) {
    for (; features != nullptr && *features != nullptr; ++features) {
        if (std::strcmp((*features)->URI, uri) == 0) return (*features)->data;
    }
    return nullptr;
}

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function, LV2UI_Controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features) {
    void* parent = featureData(features, LV2_UI__parent);
    if (parent == nullptr) return nullptr;
    unsigned width = 640;
    unsigned height = 480;
    if (const char* size = std::getenv("TORVANE_FLOOR_UI_SIZE")) std::sscanf(size, "%ux%u", &width, &height);

    auto* ui = new FloorUi;
    ui->display = XOpenDisplay(nullptr);
    if (ui->display == nullptr) {
        delete ui;
        return nullptr;
    }
    const int screen = DefaultScreen(ui->display);
    ui->window = XCreateSimpleWindow(ui->display, static_cast<Window>(reinterpret_cast<std::uintptr_t>(parent)), 0, 0,
                                     width, height, 0, 0, BlackPixel(ui->display, screen));
    XMapRaised(ui->display, ui->window);
    XFlush(ui->display);
    if (auto* resize = static_cast<LV2UI_Resize*>(featureData(features, LV2_UI__resize))) {
        resize->ui_resize(resize->handle, static_cast<int>(width), static_cast<int>(height));
    }
    *widget = reinterpret_cast<LV2UI_Widget>(static_cast<std::uintptr_t>(ui->window));
    return ui;
}

void cleanup(LV2UI_Handle handle) {
    auto* ui = static_cast<FloorUi*>(handle);
    XDestroyWindow(ui->display, ui->window);
    XCloseDisplay(ui->display);
    delete ui;
}

void portEvent(LV2UI_Handle, uint32_t, uint32_t, uint32_t, const void*) {}

int idle(LV2UI_Handle) { return 0; }

const void* idleExtension(const char* uri) {
    static const LV2UI_Idle_Interface idleInterface{idle};
    return std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &idleInterface : nullptr;
}

const LV2UI_Descriptor descriptor{floorUri, instantiate, cleanup, portEvent, idleExtension};

} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
    return index == 0 ? &descriptor : nullptr;
}
