#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QLocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("柘岚销售管理系统-后台财务系统"));
    w.setCentralWidget(new QMdiArea);
    w.resize(1024, 720);
    w.show();
    return app.exec();
}
