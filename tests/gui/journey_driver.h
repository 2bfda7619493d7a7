#pragma once

// Drives the real window in a private X server with a window manager, as a person would: the
// window is found on the screen, widgets by their object names, and the pointer and the
// keyboard are the X server's own (xdotool), so focus, modal dialogs and the toolkit's input
// handling all take part. The person acts from a thread of its own while the toolkit's event
// loop runs on the main thread, so a modal dialog that blocks the window does not block the
// person who answers it.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

namespace Journey {

// A step that did not happen; ends the journey.
struct Failed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Starts one X server (and a window manager when one is installed) for the whole process and
// the toolkit on it. Returns a reason to skip when Xvfb or xdotool is missing, else empty.
std::string startDisplay();

// The folder screenshots are written to (in the build folder, to be looked at).
std::filesystem::path screenshotFolder();

class Person {
public:
    using Clock = std::chrono::steady_clock;

    // Runs `f` on the toolkit's thread and returns what it returns.
    template <typename F> auto onScreen(F f) -> decltype(f())
    {
        using Result = decltype(f());
        auto promise = std::make_shared<std::promise<Result>>();
        std::future<Result> future = promise->get_future();
        QMetaObject::invokeMethod(
            qApp,
            [promise, f]() mutable {
                try {
                    if constexpr (std::is_void_v<Result>) {
                        f();
                        promise->set_value();
                    } else {
                        promise->set_value(f());
                    }
                } catch (...) {
                    promise->set_exception(std::current_exception());
                }
            },
            Qt::QueuedConnection);
        if (future.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
            throw Failed("the window did not answer for a minute");
        return future.get();
    }

    // The visible widget of this object name in any open window; null when there is none.
    // Only for use on the toolkit's thread.
    static QWidget *widget(const QString &name);

    // Waits until `condition` (checked on the toolkit's thread) holds.
    void waitFor(const std::string &what, const std::function<bool()> &condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(60));
    void waitForWidget(const QString &name);
    // Waits for a top-level window with this title; gone: until there is none.
    void waitForWindow(const QString &title, bool gone = false);

    // Raises the window of this title and gives it the keyboard.
    void activate(const QString &title);
    // Moves the pointer to the middle of the widget and clicks it.
    void click(const QString &name);
    // Keys as xdotool names them ("ctrl+a", "Return"), to the window that has the focus.
    void keys(const std::string &keys);
    void type(const std::string &text);
    // Clicks the field, selects what it holds and types `text` in its place.
    void fill(const QString &name, const std::string &text);
    // Chooses the entry of a picker whose text contains `entry`, with the keyboard.
    void choose(const QString &name, const QString &entry);
    // Ticks or clears a check box.
    void tick(const QString &name, bool on);
    // Types the path into the file dialog titled `title` and confirms it.
    void answerFileDialog(const QString &title, const std::filesystem::path &path);
    // Saves the screen as NAME.png in the screenshot folder.
    void shot(const std::string &name);

    // Set when the journey overran its time: the next wait ends it.
    std::atomic<bool> stopped{false};

private:
    void run(const std::string &command);
};

// Runs `journey` as a person on its own thread while the event loop runs here, until it ends;
// a Failed step or an overrun of `limit` is a test failure. Dialogs left open are closed.
void walk(const std::function<void(Person &)> &journey,
          std::chrono::seconds limit = std::chrono::seconds(400));

}  // namespace Journey
