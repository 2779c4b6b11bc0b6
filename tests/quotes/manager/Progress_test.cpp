// The progress window on a real X display (xvfb-run in scripts/test): while a quotation document
// is built, the window's pixels are read back from the X server through a connection of the
// test's own, which the program's painting never flushes. The window must be on the screen as it
// paints itself when it is shown and after every step: the yellow window with its message, and a
// bar that grows. As on a desktop, a window manager maps the window, a moment after it is shown.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "common/qt/form_registry.h"
#include "quotes/documents/quotation_document.h"
#include "quotes/manager/Progress.h"

namespace qbk::test {
namespace {

// The window's contents as the X server holds them; a null image when it is not viewable.
QImage FromServer(xcb_window_t window) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    QImage image;
    if (xcb_connection_has_error(c) == 0) {
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
        if (g && g->depth >= 24) {
            xcb_get_image_reply_t* r = xcb_get_image_reply(
                c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, g->width, g->height, ~0u), nullptr);
            if (r && xcb_get_image_data_length(r) >= g->width * g->height * 4)
                image = QImage(xcb_get_image_data(r), g->width, g->height, g->width * 4, QImage::Format_RGB32).copy();
            std::free(r);
        }
        std::free(g);
    }
    xcb_disconnect(c);
    return image;
}

// What a desktop's window manager does that matters here: the program's request to map a window
// goes to the manager, which maps it in its own time (here 150 ms later); configure requests are
// granted as asked. Runs on a thread of its own with its own connection, on a display that has no
// window manager of its own.
class StandInWindowManager {
public:
    // False when another client manages the display already.
    bool start() {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_) != 0) return false;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* e = xcb_request_check(c_, xcb_change_window_attributes_checked(c_, root, XCB_CW_EVENT_MASK, &mask));
        if (e) {
            std::free(e);
            return false;
        }
        thread_ = std::thread([this] { run(); });
        return true;
    }
    ~StandInWindowManager() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (c_) xcb_disconnect(c_);
    }

private:
    void run() {
        using Clock = std::chrono::steady_clock;
        std::vector<std::pair<xcb_window_t, Clock::time_point>> toMap;
        while (!stop_) {
            xcb_generic_event_t* ev = xcb_poll_for_event(c_);
            if (!ev) {
                const auto now = Clock::now();
                for (auto it = toMap.begin(); it != toMap.end();) {
                    if (it->second > now) {
                        ++it;
                        continue;
                    }
                    xcb_map_window(c_, it->first);
                    it = toMap.erase(it);
                }
                xcb_flush(c_);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            switch (ev->response_type & 0x7f) {
                case XCB_MAP_REQUEST:
                    toMap.emplace_back(reinterpret_cast<xcb_map_request_event_t*>(ev)->window,
                                       Clock::now() + std::chrono::milliseconds(150));
                    break;
                case XCB_CONFIGURE_REQUEST: {
                    const auto* r = reinterpret_cast<xcb_configure_request_event_t*>(ev);
                    std::vector<uint32_t> values;
                    const uint16_t fields[] = {XCB_CONFIG_WINDOW_X, XCB_CONFIG_WINDOW_Y, XCB_CONFIG_WINDOW_WIDTH,
                                               XCB_CONFIG_WINDOW_HEIGHT, XCB_CONFIG_WINDOW_BORDER_WIDTH};
                    const uint32_t given[] = {uint32_t(int32_t(r->x)), uint32_t(int32_t(r->y)), r->width, r->height,
                                              r->border_width};
                    uint16_t mask = 0;
                    for (int k = 0; k < 5; ++k)
                        if (r->value_mask & fields[k]) {
                            mask |= fields[k];
                            values.push_back(given[k]);
                        }
                    xcb_configure_window(c_, r->window, mask, values.data());
                    xcb_flush(c_);
                    break;
                }
                default: break;
            }
            std::free(ev);
        }
    }

    xcb_connection_t* c_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

bool Near(QRgb a, QColor b, int tolerance) {
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// What the screen shows of the progress window.
struct Shown {
    double yellow = 0;    // share of the window's pixels in the window's yellow
    int textPixels = 0;   // dark pixels where the message stands
    int barPixels = 0;    // pixels of the bar's filled part
};

Shown Measure(const QImage& image, const Progress& p) {
    Shown s;
    if (image.isNull()) return s;
    const QColor yellow(255, 255, 192);
    const QColor fill = p.ProgressBar1->palette().color(QPalette::Highlight);
    int yellowCount = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            if (Near(px, yellow, 2)) ++yellowCount;
            const QPoint at(x, y);
            if (p.Label1->geometry().contains(at) && qGray(px) < 128) ++s.textPixels;
            if (p.ProgressBar1->geometry().contains(at) && Near(px, fill, 48)) ++s.barPixels;
        }
    s.yellow = double(yellowCount) / (image.width() * image.height());
    return s;
}

// The progress window the program shows, read back from the screen after each call.
class ScreenWatch : public ProgressSink {
public:
    void begin(const std::string& message, int maximum) override {
        real.begin(message, maximum);
        look();
    }
    void setRange(int minimum, int maximum, int value) override {
        real.setRange(minimum, maximum, value);
        look();
    }
    void advance() override {
        real.advance();
        look();
    }
    void end() override { real.end(); }

    std::vector<Shown> seen;

private:
    // The screen once the X server has dealt with every request the program sent: a round trip on
    // the program's own connection, after which its paints are in the window. No event of the
    // program is handled meanwhile: only what the program sent itself counts.
    void look() {
        ASSERT_TRUE(FormInstance<Progress>::isLoaded());
        const Progress& p = *FormInstance<Progress>::get();
        const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        ASSERT_NE(x11, nullptr);
        xcb_connection_t* program = x11->connection();
        std::free(xcb_get_input_focus_reply(program, xcb_get_input_focus(program), nullptr));
        seen.push_back(Measure(FromServer(static_cast<xcb_window_t>(p.winId())), p));
    }

    ProgressForm real;
};

TEST(ProgressOnScreen, TheWindowAndItsMessageArePaintedAndTheBarGrowsAtEachStep) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X display (run under xvfb-run)";
    StandInWindowManager manager;
    manager.start();   // false: the display's own window manager does it
    constexpr int kItems = 12;
    quote_document::QuotationInput in;
    in.QuotationNumber = 12;
    in.ItemCount = kItems;
    in.UnitedKingdom = true;
    std::vector<Item> items(kItems);
    for (int k = 0; k < kItems; ++k) {
        ItemValues v;
        v.Qty = 1;
        v.ExWorksPriceUK = 1000 + k;
        v.Code = QStringLiteral("HP-V-6R-10FPI-AL");
        items[k].setValues(v);
    }
    ScreenWatch watch;
    constexpr int kSteps = quote_document::kProgressStepsPerItem * kItems;
    watch.begin(quote_document::kProgressMessage, quote_document::kProgressStepsPerItem * in.ItemCount);
    quote_document::BuildQuotation(in, items, QBK_PROGRAM_DIR_FOR_TESTS, watch);
    watch.end();
    EXPECT_FALSE(FormInstance<Progress>::isLoaded());

    ASSERT_EQ(watch.seen.size(), kSteps + 1u);
    for (size_t k = 0; k < watch.seen.size(); ++k) {
        const Shown& s = watch.seen[k];
        EXPECT_GT(s.yellow, 0.5) << "step " << k;
        EXPECT_GT(s.textPixels, 20) << "step " << k;
        if (k == 0) {
            EXPECT_EQ(s.barPixels, 0);
        } else {
            EXPECT_GT(s.barPixels, watch.seen[k - 1].barPixels) << "step " << k;
        }
    }
}

}  // namespace
}  // namespace qbk::test
