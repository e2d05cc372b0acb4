-- 收付款与去零、编号、费用支出、其它收入、记帐凭证、期初、结帐月份与日志。
-- 月结存表（结存(月) 等）由月结建立，不在这里。

CREATE TABLE [收款单] (
  [收款单编号] INTEGER,
  [日期] TEXT,
  [单位编号] TEXT COLLATE NOCASE,
  [单位类型] TEXT COLLATE NOCASE,
  [收款金额] REAL,
  [备注] TEXT COLLATE NOCASE,
  [银行帐户] TEXT COLLATE NOCASE,
  [单据类型] TEXT COLLATE NOCASE,
  [单据号] TEXT COLLATE NOCASE,
  [经手人] TEXT COLLATE NOCASE
);
CREATE INDEX [收款单_单位编号] ON [收款单] ([单位编号]);
CREATE INDEX [收款单_日期] ON [收款单] ([日期]);
CREATE INDEX [收款单_收款单编号] ON [收款单] ([收款单编号]);
-- 现金银行的期初只有几行：期初资本只读它们（旧库升级时补上）
CREATE INDEX IF NOT EXISTS [收款单_期初建帐] ON [收款单] ([单据类型], [收款金额]) WHERE [单据类型]='现金银行期初建帐';

CREATE TABLE [付款单] (
  [付款单编号] INTEGER,
  [日期] TEXT,
  [单位编号] TEXT COLLATE NOCASE,
  [单位类型] TEXT COLLATE NOCASE,
  [付款金额] REAL,
  [备注] TEXT COLLATE NOCASE,
  [银行帐户] TEXT COLLATE NOCASE,
  [单据类型] TEXT COLLATE NOCASE,
  [单据号] TEXT COLLATE NOCASE,
  [经手人] TEXT COLLATE NOCASE
);
CREATE INDEX [付款单_单位编号] ON [付款单] ([单位编号]);
CREATE INDEX [付款单_日期] ON [付款单] ([日期]);
CREATE INDEX [付款单_付款单编号] ON [付款单] ([付款单编号]);

CREATE TABLE [去零记录] (
  [日期] TEXT,
  [单位编号] TEXT COLLATE NOCASE,
  [单位类型] TEXT COLLATE NOCASE,
  [去零金额] REAL,
  [单据编号] INTEGER,
  [经手人] TEXT COLLATE NOCASE
);
CREATE INDEX [去零记录_单位编号] ON [去零记录] ([单位编号]);
CREATE INDEX [去零记录_日期] ON [去零记录] ([日期]);

CREATE TABLE [费用支出] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [日期] TEXT,
  [工号] TEXT COLLATE NOCASE,
  [经办人] TEXT COLLATE NOCASE,
  [合计金额] REAL,
  [单据号] TEXT COLLATE NOCASE,
  [系统单据号] INTEGER,
  [备注] TEXT COLLATE NOCASE,
  [费用类别] TEXT COLLATE NOCASE,
  [摘要] TEXT COLLATE NOCASE,
  [金额] REAL,
  [单位编号] TEXT COLLATE NOCASE,
  [单位类型] TEXT COLLATE NOCASE,
  [银行帐户] TEXT COLLATE NOCASE
);
CREATE INDEX [费用支出_系统单据号] ON [费用支出] ([系统单据号]);
CREATE INDEX [费用支出_日期] ON [费用支出] ([日期]);

CREATE TABLE [其它收入] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [日期] TEXT,
  [工号] TEXT COLLATE NOCASE,
  [经办人] TEXT COLLATE NOCASE,
  [合计金额] REAL,
  [单据号] TEXT COLLATE NOCASE,
  [系统单据号] INTEGER,
  [备注] TEXT COLLATE NOCASE,
  [收入类别] TEXT COLLATE NOCASE,
  [摘要] TEXT COLLATE NOCASE,
  [金额] REAL,
  [单位编号] TEXT COLLATE NOCASE,
  [单位类型] TEXT COLLATE NOCASE,
  [银行帐户] TEXT COLLATE NOCASE
);
CREATE INDEX [其它收入_系统单据号] ON [其它收入] ([系统单据号]);
CREATE INDEX [其它收入_日期] ON [其它收入] ([日期]);

CREATE TABLE [记帐凭证] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [日期] TEXT,
  [工号] TEXT COLLATE NOCASE,
  [经办人] TEXT COLLATE NOCASE,
  [单据号] TEXT COLLATE NOCASE,
  [系统单据号] INTEGER,
  [备注] TEXT COLLATE NOCASE,
  [借方合计金额] REAL,
  [贷方合计金额] REAL,
  [摘要] TEXT COLLATE NOCASE,
  [总帐科目] TEXT COLLATE NOCASE,
  [明细科目] TEXT COLLATE NOCASE,
  [借方] REAL,
  [贷方] REAL,
  [单位类型] TEXT COLLATE NOCASE
);
CREATE INDEX [记帐凭证_系统单据号] ON [记帐凭证] ([系统单据号]);
CREATE INDEX [记帐凭证_日期] ON [记帐凭证] ([日期]);
CREATE INDEX [记帐凭证_明细科目] ON [记帐凭证] ([明细科目]);

CREATE TABLE [资产负债权益期初] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [科目编号] TEXT COLLATE NOCASE,
  [金额] REAL
);

CREATE TABLE [结帐月份] (
  [结帐月份] TEXT COLLATE NOCASE,
  [删除] INTEGER,
  [年结存] INTEGER
);
CREATE INDEX [结帐月份_结帐月份] ON [结帐月份] ([结帐月份]);

CREATE TABLE [更改导入日期] (
  [表名] TEXT COLLATE NOCASE,
  [单据号] INTEGER,
  [时间] TEXT
);

-- 导入过的前台数据文件（文件全部字节的摘要）；旧库里没有时导入用这两条语句建
CREATE TABLE IF NOT EXISTS [导入文件记录] (
  [文件名] TEXT COLLATE NOCASE,
  [文件摘要] TEXT COLLATE NOCASE,
  [导入时间] TEXT
);
CREATE INDEX IF NOT EXISTS [导入文件记录_文件摘要] ON [导入文件记录] ([文件摘要]);

CREATE TABLE [删除记录] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [时间1] TEXT COLLATE NOCASE,
  [时间2] TEXT COLLATE NOCASE
);
