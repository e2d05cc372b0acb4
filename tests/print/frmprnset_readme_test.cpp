#include "print/frmprnset_readme.h"
#include "support/widgets.h"
#include <gtest/gtest.h>
#include <QApplication>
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
    QApplication::setActiveWindow(&f);
    testsupport::click(&f, "cmdnext");
    EXPECT_TRUE(f.cmdup->isEnabled());
    EXPECT_TRUE(f.cmdnext->isEnabled());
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
