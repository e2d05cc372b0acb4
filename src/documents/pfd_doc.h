#pragma once
// 批发单：按单据编号读出窗口 frmpf 要显示的全部文字（表头各框、表格各行），不碰控件。
#include "platform/dao/money.h"
#include <QString>
#include <QStringList>
#include <vector>

// 表格 msf 的列
namespace pfcol {
enum {
    xh = 0, spbh, khspbh, spmc, ggxh, dw1, sl1, dw2, sl2, dw3, sl3, dj, je, ck, kcs, hs1, hs2, hs3, bz, txm,
    count
};
}

struct PfdHead {
    QString khbh, khmc, khlsh, drlsh;
    QString hjje, ysk1, ql, ysk2;         // 显示的金额（退货已取反）
    QString skqx, rq, zdr, bz, jqbh, ywy, yhzh;
    bool tj = false;                      // 差价调整单
    bool th = false;                      // 退货
    bool valid = false;                   // 有效单据
};

struct PfdLine {
    qint64 id = 0;                        // [批发明细表].id
    QStringList cells;                    // 表格一行的 20 列
    bool negative = false;                // 有负的数量：整行浅红
    dao::Money f1, f2;                    // 单位1换算、单位2换算
    dao::Money q;                         // 折成单位1 的数量
    dao::Money price, amount;             // 单价、金额（存的值）
};

struct PfdDoc {
    bool found = false;
    PfdHead head;
    std::vector<PfdLine> lines;
    QString missingGoods;                 // 读到这个商品编号时 [商品信息] 没有它，读到此为止
};

// 读一张批发单；引擎错误抛 DaoError（调用方按约定处理）
PfdDoc read_pfd(long pfdbh);
// 找不到商品的消息
QString missing_goods_message(const QString& code);
