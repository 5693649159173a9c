#include <QtTest>

class TstErrors : public QObject
{
    Q_OBJECT

private slots:
    void placeholder() { }
};

QTEST_MAIN(TstErrors)
#include "tst_errors.moc"
