/*
 * Drives the help window about print templates through its real buttons and reads back which page
 * is shown, which buttons are enabled and where the focus is. A second test holds the help text to
 * the program: the button names it quotes must also be found on a live frmprn window. It then
 * looks for the template elements in the HTML help page kept beside the built programs.
 */
#include "print/frmprnset_readme.h"
#include "print/frmprn.h"
#include "platform/window/keys.h"
#include "support/widgets.h"
#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>

TEST(TemplateHelpWindow, PagesTurnWithinTheirRange)
{
    frmprnset_readme f;
    EXPECT_EQ(f.windowTitle(), "打印修改格式说明");
    EXPECT_EQ(f.page, 0);
    EXPECT_FALSE(f.pic[0]->isHidden());
    EXPECT_FALSE(f.cmdup->isEnabled());
    EXPECT_TRUE(f.cmdnext->isEnabled());
    EXPECT_TRUE(f.lbdown_prnhelp->text().startsWith("鼠标单击下载："));
    EXPECT_FALSE(f.findChild<QLabel*>("img_preview")->pixmap().isNull());

    f.show();
    // hasFocus() is true only inside the active window, so the focus check on cmdup further down
    // depends on this call.
    QApplication::setActiveWindow(&f);
    testsupport::click(&f, "cmdnext");
    EXPECT_TRUE(f.cmdup->isEnabled());
    EXPECT_TRUE(f.cmdnext->isEnabled());
    // One click has already turned to page 1, so three more reach page 4, the last of the five.
    for (int i = 0; i < 3; ++i) testsupport::click(&f, "cmdnext");
    EXPECT_EQ(f.page, 4);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.pic[i]->isVisible(), i == 4) << i;
    EXPECT_FALSE(f.cmdnext->isEnabled());
    EXPECT_TRUE(f.cmdup->hasFocus());
    EXPECT_FALSE(f.findChild<QLabel*>("img2")->pixmap().isNull());

    // 改窗口大小不动页；下一次翻页时页面才跟上窗口的大小
    const QRect before = f.pic[4]->geometry();
    f.resize(f.width() + 100, f.height() + 50);
    EXPECT_EQ(f.pic[4]->geometry(), before);
    testsupport::click(&f, "cmdup");
    EXPECT_EQ(f.pic[3]->width(), f.width());
    EXPECT_EQ(f.pic[3]->y(), 42);
    testsupport::click(&f, "cmdclose");
    EXPECT_FALSE(f.isVisible());
}

// 说明只讲本程序真有的按钮与做法
TEST(TemplateHelpWindow, PagesNameTheRealButtonsOfOurPrintWindows)
{
    frmprnset_readme f;
    QStringList texts;
    for (const QLabel* l : f.findChildren<QLabel*>()) texts << l->text();
    const QString all = texts.join('\n');
    for (const char* gone : {"OLE", "xml", "【文件】", "页面设置】", "预览、导出为文件"})
        EXPECT_FALSE(all.contains(QString::fromUtf8(gone))) << gone;
    frmprn prn;
    QStringList captions;
    // mid(1) drops the first character of the caption, so a quoted name has to equal all that
    // follows it.
    for (const QPushButton* b : prn.findChildren<QPushButton*>()) captions << platform::plainCaption(b->text()).mid(1);
    for (const QString& quoted : {QString("导出成电子表格文件"), QString("打 印")}) {
        EXPECT_TRUE(all.contains("“" + quoted + "”")) << quoted.toStdString();
        EXPECT_TRUE(captions.contains(quoted)) << quoted.toStdString();
    }
    EXPECT_TRUE(all.contains("PDF 文件"));

    QFile page(QCoreApplication::applicationDirPath() + "/../bin/help/print_templates.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // The page shows the tags as text, so they are searched for in escaped form.
    const QString html = QString::fromUtf8(page.readAll());
    for (const char* e : {"&lt;page/&gt;", "&lt;font/&gt;", "&lt;title&gt;", "&lt;header&gt;", "&lt;table source=\"grid\"/&gt;",
                          "&lt;column/&gt;", "&lt;labels&gt;", "&lt;footer&gt;", "&lt;pagefooter&gt;", "&lt;line&gt;", "[页码]",
                          "[总页数]", "条形码"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(e))) << e;
}
