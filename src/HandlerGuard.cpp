/*
 * Shows exceptions from event handlers in an "Error" box, and writes a report for those escaping
 * the program. runGuarded and ZorvekApplication::notify share a stack of event-loop levels, one
 * per guarded handler running. Only the outermost guarded handler of a loop level catches, and
 * notify passes exceptions on to it, so each failure shows one box. runEntry wraps the whole
 * program as the last resort.
 */
#include "HandlerGuard.h"

#include "ProgramFont.h"
#include "report.h"

#include <QMessageBox>
#include <QThread>

#include <cxxabi.h>
#include <dlfcn.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Event-loop level of each guarded handler now running, innermost last (GUI thread only).
std::vector<int> guardedLevels;

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

bool guardedHandlerWillCatch()
{
    // True when the innermost guarded handler runs at this loop level or deeper, so it, not
    // notify, reports the exception.
    return !guardedLevels.empty() && guardedLevels.back() >= loopLevel();
}

std::string demangled(const char *name)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

// The file name of the executable or library that holds `address`.
std::string moduleOf(const void *address)
{
    Dl_info info {};
    const std::string path = dladdr(address, &info) && info.dli_fname ? info.dli_fname : "";
    // For "/usr/lib/libx.so" this gives "libx.so". With no match, npos + 1 wraps to 0 and the
    // empty path stays empty.
    return path.substr(path.find_last_of('/') + 1);
}

} // namespace

void showError(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), message, QMessageBox::Ok,
        QApplication::activeWindow());
    box.setFont(programFont());
    box.exec();
}

void runGuarded(const std::function<void()> &handler)
{
    const int level = loopLevel();
    // Example: a handler at level 1 pushes 1, and a nested one at level 1 is not outermost. Inside
    // a modal exec at level 2, 1 < 2 makes a handler outermost again.
    const bool outermost = guardedLevels.empty() || guardedLevels.back() < level;
    guardedLevels.push_back(level);
    struct Pop
    {
        ~Pop() { guardedLevels.pop_back(); }
    } pop;
    if (!outermost) {
        handler(); // the outermost handler of this loop level reports it
        return;
    }
    try {
        handler();
    } catch (const std::exception &error) {
        showError(QString::fromStdString(zorvek::sentence(error.what())));
    }
}

bool ZorvekApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        // Rethrown so the guarded handler's catch shows the only box.
        if (guardedHandlerWillCatch())
            throw;
        showError(QString::fromStdString(zorvek::sentence(error.what())));
        return false;
    }
}

int runEntry(std::ostream &err, const std::function<int()> &program)
{
    try {
        return program();
    } catch (...) {
        // Taken before the rethrow, which recovers what() only for std::exception.
        const std::type_info *type = abi::__cxa_current_exception_type();
        std::string message;
        try {
            throw;
        } catch (const std::exception &error) {
            message = error.what();
        } catch (...) {
        }
        // The throwing frame is gone by now; the report names the code that caught it.
        const void *address = reinterpret_cast<const void *>(&runEntry);
        err << zorvek::unhandledReport(type ? demangled(type->name()) : std::string("Exception"),
            moduleOf(address), address, message);
    }
    err.flush();
    return 1;
}
