#include <QtTest>

class TstInterlock : public QObject
{
    Q_OBJECT

private slots:
    void placeholder() { }
};

QTEST_MAIN(TstInterlock)
#include "tst_interlock.moc"
