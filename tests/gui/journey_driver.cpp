/*
 * Starts one private Xvfb server, and openbox when installed, for the whole process, points the
 * toolkit at it and creates the QApplication. Person's steps look at widgets on the toolkit's
 * thread through onScreen and act through xdotool commands run in a shell. Each wait polls its
 * condition every 100 ms and saves a "failed" screenshot when it times out. walk runs a journey on
 * a worker thread while the calling thread runs an event loop. A 50 ms timer in that loop enforces
 * the time limit, closes leftover modal dialogs and ends the loop once the journey is done.
 */
#include "journey_driver.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <tuple>
#include <vector>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "gui/qt_platform.h"

namespace Journey {

namespace {

// The X server and the window manager live as long as the process; each ctest run of a
// journey is a process of its own.
struct Display {
    // Pids in the order they were started: the X server first, then the window manager.
    std::vector<pid_t> children;
    ~Display()
    {
        // Newest first, so the window manager is terminated and reaped before the X server it
        // draws on.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            ::kill(*it, SIGTERM);
            ::waitpid(*it, nullptr, 0);
        }
    }
};

Display &display()
{
    static Display *running = new Display;
    return *running;
}

pid_t spawn(const std::vector<std::string> &command, const std::string &log)
{
    // In the child, setpgid makes it leader of its own process group, so signals sent to the
    // test's group, such as a terminal's interrupt, do not reach it.
    const pid_t child = ::fork();
    if (child == 0) {
        ::setpgid(0, 0);
        // stdout goes to the log and stderr is pointed at the same file; if the log cannot be
        // opened, both stay as inherited.
        if (FILE *out = std::freopen(log.c_str(), "w", stdout))
            ::dup2(::fileno(out), 2);
        // The pointers come from `command`, which outlives execvp; the const_cast only fits
        // execvp's signature.
        std::vector<char *> argv;
        for (const std::string &part : command)
            argv.push_back(const_cast<char *>(part.c_str()));
        // execvp searches PATH; if it fails, _exit(127) ends the child without running the
        // parent's exit handlers.
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return child;
}

bool installed(const char *program)
{
    // `command -v` exits 0 only when the program is found; its output is discarded.
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

std::filesystem::path screenshotFolder()
{
    // A folder beside the binary folder, so screenshots land in the build tree.
    return std::filesystem::path(OSTREL_BIN_DIR) / ".." / "journey-screenshots";
}

std::string startDisplay()
{
    // The static lambda runs once per process, so a skip reason or success sticks and the
    // QApplication is created only once.
    static std::string reason = [] {
        if (!installed("Xvfb") || !installed("xdotool"))
            return std::string("Xvfb or xdotool is not installed");
        const std::string logs =
            std::filesystem::temp_directory_path() / ("ostrel-journey-" + std::to_string(::getpid()));
        // A free display: Xvfb refuses one that is taken, so a few are tried.
        for (int n = 200 + ::getpid() % 300, tries = 0; tries < 30; ++n, ++tries) {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            const std::string name = ":" + std::to_string(n);
            const pid_t server =
                spawn({"Xvfb", name, "-screen", "0", "1280x900x24", "-nolisten", "tcp"}, logs + "-xvfb.log");
            bool up = false;
            // Up to 100 checks 100 ms apart, about 10 s. The loop breaks early when waitpid
            // reports the server has exited, for example after losing the display number to
            // another process.
            for (int i = 0; i < 100 && !up; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (::waitpid(server, nullptr, WNOHANG) == server)
                    break;
                // The server counts as ready once xdotool can query its geometry.
                up = std::system(
                         ("DISPLAY=" + name + " xdotool getdisplaygeometry >/dev/null 2>&1").c_str()) == 0;
            }
            // A server that never answered is terminated and reaped before the next number is
            // tried.
            if (!up) {
                ::kill(server, SIGTERM);
                ::waitpid(server, nullptr, 0);
                continue;
            }
            // Only one server is kept; after the first success the loop ends, so an empty list
            // here means every try failed.
            display().children.push_back(server);
            ::setenv("DISPLAY", name.c_str(), 1);
            break;
        }
        if (display().children.empty())
            return std::string("no X server could be started");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        // A window manager, as on a desktop: it places and decorates the windows and moves focus.
        if (installed("openbox")) {
            // There is no readiness check for the window manager; a fixed 500 ms pause lets it
            // take over before windows appear.
            display().children.push_back(spawn({"openbox", "--sm-disable"}, logs + "-openbox.log"));
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        // As the program starts: the toolkit's settings stay off the disk.
        keepToolkitSettingsOffDisk();
        // Static because QApplication keeps references to argc and argv for its whole lifetime.
        static int argc = 1;
        static char program[] = "test_journeys";
        static char *argv[] = {program, nullptr};
        // Never deleted: qApp must stay valid for onScreen in every test of the process.
        new QApplication(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Ostrel"));
        return std::string();
    }();
    return reason;
}

QWidget *Person::widget(const QString &name)
{
    // Hidden top-levels are skipped whole. A top-level matching the name wins over its
    // descendants, and findChildren searches recursively, returning the first visible match.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (top->objectName() == name)
            return top;
        for (QWidget *found : top->findChildren<QWidget *>(name)) {
            if (found->isVisible())
                return found;
        }
    }
    return nullptr;
}

void Person::waitFor(const std::string &what, const std::function<bool()> &condition,
                     std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    // The stop flag is checked before the deadline, so an overrun ends the wait with the "stopped"
    // message and no screenshot.
    while (!onScreen(condition)) {
        if (stopped)
            throw Failed("stopped while waiting for " + what);
        if (Clock::now() > deadline) {
            // Each timeout overwrites the same failed.png.
            shot("failed");
            throw Failed("waited in vain for " + what);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void Person::waitForWidget(const QString &name)
{
    waitFor("the widget " + name.toStdString(), [name] {
        QWidget *found = widget(name);
        // The widget must be enabled as well as visible.
        return found && found->isEnabled();
    });
}

void Person::waitForWindow(const QString &title, bool gone)
{
    waitFor((gone ? "the end of the window " : "the window ") + title.toStdString(), [title, gone] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->windowTitle() == title)
                return !gone;
        }
        // With `gone` the result is inverted: true once no visible top-level has the title.
        return gone;
    });
}

void Person::run(const std::string &command)
{
    if (std::system(command.c_str()) != 0)
        throw Failed("failed: " + command);
}

void Person::activate(const QString &title)
{
    // The window id is read on the toolkit's thread; 0 means no visible window has the title.
    const auto window = onScreen([title] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->windowTitle() == title)
                return static_cast<unsigned long>(top->winId());
        }
        return 0ul;
    });
    if (window == 0)
        throw Failed("no window " + title.toStdString());
    // `|| true` makes the shell succeed even when activation fails, so run does not throw here.
    run("xdotool windowactivate --sync " + std::to_string(window) + " >/dev/null 2>&1 || true");
}

void Person::click(const QString &name)
{
    waitForWidget(name);
    // The window of the widget is raised and given the focus first, as a person looks at it.
    // Scrolled into view first, as a person scrolls to a field below the fold.
    onScreen([name] {
        QWidget *found = widget(name);
        // Only the nearest enclosing QScrollArea scrolls the widget into view.
        for (QWidget *up = found ? found->parentWidget() : nullptr; up; up = up->parentWidget()) {
            if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
                scroll->ensureWidgetVisible(found);
                break;
            }
        }
    });
    // Where it is once the window manager has placed its window: the same place twice in a row.
    const auto place = [this, name] {
        return onScreen([name] {
            QWidget *found = widget(name);
            // (0, -1, -1) marks a widget that is missing or whose window has no native handle yet;
            // x >= 0 below rejects it.
            if (!found || !found->window()->windowHandle())
                return std::tuple(0ul, -1, -1);
            // A check box takes clicks on its box and its text only, so the box is clicked.
            const QPoint middle =
                qobject_cast<QCheckBox *>(found)
                    ? found->mapToGlobal(QPoint(std::min(8, found->width() / 2), found->height() / 2))
                    : found->mapToGlobal(found->rect().center());
            return std::tuple(static_cast<unsigned long>(found->window()->winId()), middle.x(), middle.y());
        });
    };
    auto [window, x, y] = place();
    // Every 300 ms, for up to 30 s, until two reads in a row agree. For example, (w, 640, 450)
    // followed by (w, 650, 480) after the window manager moves the window, then (w, 650, 480)
    // again, ends the loop.
    for (const auto deadline = Clock::now() + std::chrono::seconds(30);;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto again = place();
        if (again == std::tuple(window, x, y) && x >= 0)
            break;
        if (Clock::now() > deadline) {
            shot("failed");
            throw Failed("the widget " + name.toStdString() + " did not settle on the screen: at " +
                         std::to_string(x) + "," + std::to_string(y) + ", then " +
                         std::to_string(std::get<1>(again)) + "," + std::to_string(std::get<2>(again)));
        }
        // Otherwise the latest place becomes the one the next read is compared with.
        std::tie(window, x, y) = again;
    }
    run("xdotool windowactivate --sync " + std::to_string(window) + " >/dev/null 2>&1 || true");
    // `--sync` waits until the pointer arrives; `click 1` is the left button; the 200 ms pause
    // lets the toolkit handle it.
    run("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

void Person::keys(const std::string &keys)
{
    // `--clearmodifiers` releases any held modifiers while the keys are sent.
    run("xdotool key --clearmodifiers " + keys);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

void Person::type(const std::string &text)
{
    // The text is single-quoted for the shell, and `--` keeps text starting with a dash from being
    // read as an option; keys go 15 ms apart.
    run("xdotool type --delay 15 -- '" + text + "'");
}

void Person::fill(const QString &name, const std::string &text)
{
    click(name);
    // Selecting everything first makes the typed text replace what the field held.
    keys("ctrl+a");
    type(text);
    waitFor(name.toStdString() + " holding " + text, [name, text] {
        QWidget *found = widget(name);
        // A spin box is compared by its displayed text; any other widget must be a QLineEdit
        // holding exactly `text`.
        if (auto *number = qobject_cast<QSpinBox *>(found))
            return number->text() == QString::fromStdString(text);
        auto *field = qobject_cast<QLineEdit *>(found);
        return field && field->text() == QString::fromStdString(text);
    });
}

void Person::choose(const QString &name, const QString &entry)
{
    const int wanted = onScreen([name, entry] {
        auto *picker = qobject_cast<QComboBox *>(widget(name));
        // findText with MatchContains gives the first entry containing `entry`, or -1 when there
        // is none or the widget is not a picker.
        return picker ? picker->findText(entry, Qt::MatchContains) : -1;
    });
    if (wanted < 0)
        throw Failed(name.toStdString() + " offers no " + entry.toStdString());
    // A click opens the list; Escape closes it and leaves the keyboard on the picker, whose
    // arrow keys then walk its entries.
    click(name);
    keys("Escape");
    const int current = onScreen([name] { return qobject_cast<QComboBox *>(widget(name))->currentIndex(); });
    // One arrow key per step; for example, current 1 and wanted 4 sends three Downs.
    for (int i = current; i != wanted; i += wanted > current ? 1 : -1)
        keys(wanted > current ? "Down" : "Up");
    waitFor(name.toStdString() + " showing " + entry.toStdString(), [name, wanted] {
        auto *picker = qobject_cast<QComboBox *>(widget(name));
        return picker && picker->currentIndex() == wanted;
    });
}

void Person::tick(const QString &name, bool on)
{
    waitForWidget(name);
    const bool checked =
        onScreen([name] { return qobject_cast<QAbstractButton *>(widget(name))->isChecked(); });
    // A box already in the wanted state is not clicked.
    if (checked != on)
        click(name);
    waitFor(name.toStdString() + (on ? " ticked" : " cleared"), [name, on] {
        auto *box = qobject_cast<QAbstractButton *>(widget(name));
        return box && box->isChecked() == on;
    });
}

void Person::answerFileDialog(const QString &title, const std::filesystem::path &path)
{
    waitForWindow(title);
    // The toolkit's own dialog names its file name field.
    fill(QStringLiteral("fileNameEdit"), path.string());
    // The first Return may only take the completion the dialog offers.
    for (int i = 0; i < 3; ++i) {
        keys("Return");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (!onScreen([title] {
                for (QWidget *top : QApplication::topLevelWidgets()) {
                    if (top->isVisible() && top->windowTitle() == title)
                        return true;
                }
                return false;
            }))
            return;
    }
    waitForWindow(title, true);
}

void Person::shot(const std::string &name)
{
    // Needs ImageMagick's import; without it no screenshot is taken.
    if (std::system("command -v import >/dev/null 2>&1") != 0)
        return;
    std::filesystem::create_directories(screenshotFolder());
    const std::string command = "import -display " + std::string(std::getenv("DISPLAY")) + " -window root '" +
                                (screenshotFolder() / (name + ".png")).string() + "' 2>/dev/null";
    // Screenshots are best-effort, so the result is ignored.
    [[maybe_unused]] const int ignored = std::system(command.c_str());
}

void walk(const std::function<void(Person &)> &journey, std::chrono::seconds limit)
{
    QEventLoop loop;
    std::atomic<bool> done{false};
    std::string failure, overrun;
    Person person;
    // Captures locals by reference; join below keeps them alive until the thread ends.
    std::thread walker([&] {
        try {
            journey(person);
        } catch (const std::exception &error) {
            // Only std::exception is caught; Failed derives from it.
            failure = error.what();
        }
        // Stopped here too, so that dialogs it left open are closed before the loop ends.
        person.stopped = true;
        done = true;
    });
    // The loop ends once the person is done and no dialog is open above it.
    QTimer poll;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Set at most once, since stopped is then true; the worker's next wait throws.
        if (!done && !person.stopped && std::chrono::steady_clock::now() > deadline) {
            overrun = "the journey took longer than " + std::to_string(limit.count()) + " s";
            person.stopped = true;
        }
        // While the journey runs within its time, the timer does nothing.
        if (!done && !person.stopped)
            return;
        // A dialog left open by a failed step is answered No, so the loops beneath it end.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
            return;
        }
        if (done)
            loop.quit();
    });
    poll.start(50);
    loop.exec();
    // done is set last in the worker, so the join returns promptly.
    walker.join();
    // An overrun and a failure can both be reported.
    if (!overrun.empty())
        ADD_FAILURE() << overrun;
    if (!failure.empty())
        ADD_FAILURE() << failure;
}

}  // namespace Journey
