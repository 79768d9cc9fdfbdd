#if defined(__linux__)
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif
#include "ui/WindowPut.h"

#include "ui/RepaintWatch.h"
#include "ui/XRequestBuffer.h"

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace torvane {
namespace {

// The component's own pixels reach the screen unchanged through it (a watch of its repaints paints it
// as it is; any other image kept of it would show an earlier picture).
bool passesPixelsAsTheyAre(const juce::Component& component) {
    return !component.isTransformed() && component.getAlpha() >= 1.0f && component.getComponentEffect() == nullptr &&
           (component.getCachedComponentImage() == nullptr || RepaintWatch::isWatched(component));
}

// The part shown where the window shows the whole component, none elsewhere.
std::optional<WindowPut::ShownPart> wholePartShown(juce::Component& component) {
    auto part = WindowPut::partShownAsItIs(component);
    if (part && part->shown != part->area) return std::nullopt;
    return part;
}

} // namespace

std::optional<juce::Rectangle<int>> WindowPut::areaShownAsItIs(juce::Component& component) {
    const auto part = wholePartShown(component);
    if (!part) return std::nullopt;
    return part->area;
}

std::optional<WindowPut::ShownPart> WindowPut::partShownAsItIs(juce::Component& component) {
    // (Component::isShowing would ask the X server whether the window is minimised: a put onto a
    // window not on screen is dropped, and the window is exposed and repainted as it comes back.)
    auto* peer = component.getPeer();
    if (peer == nullptr || peer->getPlatformScaleFactor() != 1.0) return std::nullopt;
    if (!component.isVisible() || !passesPixelsAsTheyAre(component)) return std::nullopt;
    for (auto* child : component.getChildren()) {
        if (child->isVisible()) return std::nullopt;
    }
    auto area = component.getLocalBounds();
    auto shown = area;
    juce::Component* inner = &component;
    for (auto* outer = component.getParentComponent(); outer != nullptr;
         inner = outer, outer = outer->getParentComponent()) {
        area += inner->getPosition();
        shown += inner->getPosition();
        if (!outer->isVisible() || !passesPixelsAsTheyAre(*outer)) return std::nullopt;
        // Cut off by the component it lies in, or with something painted over what shows.
        shown = shown.getIntersection(outer->getLocalBounds());
        if (shown.isEmpty()) return std::nullopt;
        for (int i = outer->getIndexOfChildComponent(inner) + 1; i < outer->getNumChildComponents(); ++i) {
            const auto* above = outer->getChildComponent(i);
            if (above->isVisible() && above->getBoundsInParent().intersects(shown)) return std::nullopt;
        }
    }
    // `inner` is the window's component: its coordinates are the window's pixels where its size is
    // the window's at a desktop scale of one.
    if (inner != &peer->getComponent() || inner->getDesktopScaleFactor() != 1.0f ||
        peer->getBounds().getWidth() != inner->getWidth() || peer->getBounds().getHeight() != inner->getHeight()) {
        return std::nullopt;
    }
    return ShownPart{area, shown};
}

#if defined(__linux__)

namespace {

// More than an animation's looks (the pill keeps at most 64): the oldest copy goes first.
constexpr std::size_t mostKept = 64;

using CopyArea = int (*)(::Display*, ::Drawable, ::Drawable, ::GC, int, int, unsigned int, unsigned int, int, int);

// XCopyArea from the X library JUCE loaded (JUCE's own table of its functions lacks it); none
// where it is not there.
CopyArea copyArea() {
    static const CopyArea function = [] {
        void* library = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        return library != nullptr ? reinterpret_cast<CopyArea>(::dlsym(library, "XCopyArea")) : nullptr;
    }();
    return function;
}

} // namespace

WindowPut::~WindowPut() { release(); }

void WindowPut::release() {
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    ::Display* display = system != nullptr ? system->getDisplay() : nullptr;
    if (display != nullptr && (gc_ != nullptr || !kept_.empty())) {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        auto* x11 = juce::X11Symbols::getInstance();
        for (const auto& kept : kept_) x11->xFreePixmap(display, kept.pixmap);
        if (gc_ != nullptr) x11->xFreeGC(display, static_cast<GC>(gc_));
    }
    kept_.clear();
    gc_ = nullptr;
    window_ = 0;
    depth_ = 0;
}

void WindowPut::forgetDropped(void* display) {
    auto* x11 = juce::X11Symbols::getInstance();
    std::erase_if(kept_, [&](const Kept& kept) {
        if (kept.picture.getReferenceCount() > 1) return false;
        x11->xFreePixmap(static_cast<::Display*>(display), kept.pixmap);
        return true;
    });
}

unsigned long WindowPut::keptCopy(void* display, const juce::Image& picture, void* image) {
    auto* const server = static_cast<::Display*>(display);
    forgetDropped(display);
    for (const auto& kept : kept_) {
        if (kept.picture.getPixelData() == picture.getPixelData()) return kept.pixmap;
    }
    if (copyArea() == nullptr) return 0;
    auto* x11 = juce::X11Symbols::getInstance();
    if (kept_.size() >= mostKept) {
        x11->xFreePixmap(server, kept_.front().pixmap);
        kept_.erase(kept_.begin());
    }
    const auto width = static_cast<unsigned int>(picture.getWidth());
    const auto height = static_cast<unsigned int>(picture.getHeight());
    const ::Pixmap pixmap = x11->xCreatePixmap(server, window_, width, height, static_cast<unsigned int>(depth_));
    if (pixmap == 0) return 0;
    x11->xPutImage(server, pixmap, static_cast<GC>(gc_), static_cast<XImage*>(image), 0, 0, 0, 0, width, height);
    kept_.push_back({picture, pixmap});
    ++sentToKeep_;
    return pixmap;
}

bool WindowPut::put(juce::Component& component, const juce::Image& picture) {
    return putPart(component, picture, wholePartShown(component));
}

bool WindowPut::putShownPart(juce::Component& component, const juce::Image& picture) {
    return putPart(component, picture, partShownAsItIs(component));
}

bool WindowPut::putKept(juce::Component& component, const juce::Image& picture) {
    return putPart(component, picture, wholePartShown(component), true);
}

bool WindowPut::putPart(juce::Component& component, const juce::Image& picture, const std::optional<ShownPart>& part,
                        bool keep) {
    if (picture.getFormat() != juce::Image::ARGB || picture.getBounds() != component.getLocalBounds()) return false;
    if (!part) return false;
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    ::Display* display = system != nullptr ? system->getDisplay() : nullptr;
    const auto window = static_cast<::Window>(reinterpret_cast<std::uintptr_t>(component.getPeer()->getNativeHandle()));
    if (display == nullptr || window == 0) return false;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* x11 = juce::X11Symbols::getInstance();
    if (window != window_) {
        release();
        // The window's depth, asked once per window.
        XWindowAttributes attributes{};
        if (x11->xGetWindowAttributes(display, window, &attributes) == 0) return false;
        window_ = window;
        depth_ = attributes.depth;
        // Copies within the server bring no word back of areas they could not fill.
        XGCValues values{};
        values.graphics_exposures = False;
        gc_ = x11->xCreateGC(display, window, GCGraphicsExposures, &values);
    }
    // Four bytes a pixel, blue first, as JUCE's own pictures of a window of 24 or 32 bits.
    if (gc_ == nullptr || (depth_ != 24 && depth_ != 32)) return false;

    const juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::readOnly);
    XImage image{};
    image.width = pixels.width;
    image.height = pixels.height;
    image.xoffset = 0;
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(pixels.data);
    image.byte_order = LSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 32;
    image.depth = depth_;
    image.bytes_per_line = pixels.lineStride;
    image.bits_per_pixel = 32;
    image.red_mask = 0xff0000;
    image.green_mask = 0x00ff00;
    image.blue_mask = 0x0000ff;
    if (x11->xInitImage(&image) == 0) return false;
    const auto from = part->shown.getPosition() - part->area.getPosition();
    const auto width = static_cast<unsigned int>(part->shown.getWidth());
    const auto height = static_cast<unsigned int>(part->shown.getHeight());
    if (const auto copy = keep ? keptCopy(display, picture, &image) : 0; copy != 0) {
        copyArea()(display, copy, window, static_cast<GC>(gc_), from.x, from.y, width, height, part->shown.getX(),
                   part->shown.getY());
    } else {
        x11->xPutImage(display, window, static_cast<GC>(gc_), &image, from.x, from.y, part->shown.getX(),
                       part->shown.getY(), width, height);
    }
    // Sent now: a frame whose only picture is this one looks for no paint to send.
    sendWaitingRequests(display);
    ++puts_;
    return true;
}

#else

WindowPut::~WindowPut() = default;
void WindowPut::release() {}
bool WindowPut::put(juce::Component&, const juce::Image&) { return false; }
bool WindowPut::putShownPart(juce::Component&, const juce::Image&) { return false; }
bool WindowPut::putKept(juce::Component&, const juce::Image&) { return false; }
bool WindowPut::putPart(juce::Component&, const juce::Image&, const std::optional<ShownPart>&, bool) { return false; }
unsigned long WindowPut::keptCopy(void*, const juce::Image&, void*) { return 0; }
void WindowPut::forgetDropped(void*) {}

#endif

} // namespace torvane
