#include <QtTest>

class TstReference : public QObject
{
    Q_OBJECT

private slots:
    void placeholder() { }
};

QTEST_MAIN(TstReference)
#include "tst_reference.moc"
