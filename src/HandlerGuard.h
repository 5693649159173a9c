#pragma once

#include <QApplication>

#include <functional>
#include <iosfwd>

// Runs an event handler so that an exception it raises ends the whole chain of handlers nested
// in the current event and is shown in the "Error" alert; the program then goes on. Only the
// outermost guarded handler of each event-loop level catches, so a modal window's own loop
// reports its own errors and no exception crosses Qt's event loop.
void runGuarded(const std::function<void()> &handler);

// Shows the modal "Error" alert with one OK button.
void showError(const QString &message);

// Catches what escapes a widget's event handling outside any guarded handler.
class ZorvekApplication : public QApplication
{
    Q_OBJECT

public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;
};

// The program entry's catch-all: an escaping exception is reported on `err` and gives status 1.
int runEntry(std::ostream &err, const std::function<int()> &program);
