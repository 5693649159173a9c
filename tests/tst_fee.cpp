#include <QtTest>

class TstFee : public QObject
{
    Q_OBJECT

private slots:
    void placeholder() { }
};

QTEST_MAIN(TstFee)
#include "tst_fee.moc"
