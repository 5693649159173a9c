#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWindow>

#include <unistd.h>

// Linked into a program to mark the moment its first window is on screen. Once the first expose
// of a visible top-level window has been handled, and with it the window's first frame painted,
// it writes "shown" to stdout and ends the process at once, so that the process's peak memory is
// its peak up to that moment.

namespace {

class ShownProbe : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_seen || event->type() != QEvent::Expose || !watched->isWindowType())
            return false;
        const auto *window = static_cast<QWindow *>(watched);
        if (window->isTopLevel() && window->isVisible() && window->isExposed()) {
            m_seen = true;
            // Queued, so it runs after this expose, and the paint it starts, are done.
            QMetaObject::invokeMethod(this, &ShownProbe::report, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static void report()
    {
        static const char line[] = "shown\n";
        const bool written = write(STDOUT_FILENO, line, sizeof line - 1) == sizeof line - 1;
        _exit(written ? 0 : 1);
    }

    bool m_seen = false;
};

void installProbe()
{
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new ShownProbe(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
