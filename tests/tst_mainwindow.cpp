#include <QtTest>

class TstMainwindow : public QObject
{
    Q_OBJECT

private slots:
    void placeholder() { }
};

QTEST_MAIN(TstMainwindow)
#include "tst_mainwindow.moc"
