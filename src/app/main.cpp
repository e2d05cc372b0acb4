// 程序入口：中文区域与字体，程序文件夹为可执行文件所在的文件夹，MDI 主窗口。
#include "platform/ui/prompt.h"
#include "platform/window/appsetup.h"
#include "platform/window/registry.h"
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::setupApplication(app);

    QMainWindow frame;
    frame.setWindowTitle(ui::appTitle());
    auto* area = new QMdiArea;
    area->setBackground(QApplication::palette().dark());
    frame.setCentralWidget(area);
    platform::setMdiArea(area);
    frame.showMaximized();
    return app.exec();
}
