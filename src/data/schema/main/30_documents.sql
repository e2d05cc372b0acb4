-- 前台的单据：批发、进货、零售、出入金、转仓、盘点、借进出、获赠赠送、存货调价。
-- 单据编号为 Long；日期时间存 "yyyy-MM-dd HH:mm:ss"。

CREATE TABLE [批发总表] (
  [批发单编号] INTEGER,
  [客户编号] TEXT COLLATE NOCASE,
  [客户流水号] INTEGER,
  [当日流水号] INTEGER,
  [日期] TEXT,
  [收款期限] TEXT,
  [工号] TEXT COLLATE NOCASE,
  [备注] TEXT COLLATE NOCASE,
  [机器编号] TEXT COLLATE NOCASE,
  [业务员] TEXT COLLATE NOCASE,
  [合计金额] REAL,
  [已收款] REAL,
  [去零] REAL,
  [应收款] REAL,
  [退货] INTEGER,
  [状态] TEXT COLLATE NOCASE,
  [单据类型] TEXT COLLATE NOCASE,
  [银行帐户] TEXT COLLATE NOCASE,
  [合计成本价] REAL
);
CREATE UNIQUE INDEX [批发总表_批发单编号] ON [批发总表] ([批发单编号]);
CREATE INDEX [批发总表_客户编号] ON [批发总表] ([客户编号]);
CREATE INDEX [批发总表_日期] ON [批发总表] ([日期]);
-- 期初应收的单据（两个流水号都是 0）：期初资本只读它们（旧库升级时补上）
CREATE INDEX IF NOT EXISTS [批发总表_期初] ON [批发总表] ([客户流水号], [当日流水号], [合计金额]) WHERE [客户流水号]=0 AND [当日流水号]=0;

CREATE TABLE [批发明细表] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [批发单编号] INTEGER,
  [商品编号] TEXT COLLATE NOCASE,
  [仓库] TEXT COLLATE NOCASE,
  [数量1] REAL,
  [数量2] REAL,
  [数量3] REAL,
  [数量小计] REAL,
  [单位1] TEXT COLLATE NOCASE,
  [单位2] TEXT COLLATE NOCASE,
  [单位3] TEXT COLLATE NOCASE,
  [单位1换算] REAL,
  [单位2换算] REAL,
  [单位3换算] REAL,
  [单价] REAL,
  [金额] REAL,
  [成本价] REAL,
  [商品备注] TEXT COLLATE NOCASE
);
CREATE INDEX [批发明细表_批发单编号] ON [批发明细表] ([批发单编号]);
CREATE INDEX [批发明细表_商品编号] ON [批发明细表] ([商品编号]);

CREATE TABLE [进货总表] (
  [进货单编号] INTEGER,
  [供应商编号] TEXT COLLATE NOCASE,
  [供应商流水号] INTEGER,
  [当日流水号] INTEGER,
  [日期] TEXT,
  [付款期限] TEXT,
  [工号] TEXT COLLATE NOCASE,
  [备注] TEXT COLLATE NOCASE,
  [机器编号] TEXT COLLATE NOCASE,
  [合计金额] REAL,
  [已付款] REAL,
  [去零] REAL,
  [应付款] REAL,
  [退货] INTEGER,
  [状态] TEXT COLLATE NOCASE,
  [单据类型] TEXT COLLATE NOCASE,
  [银行帐户] TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX [进货总表_进货单编号] ON [进货总表] ([进货单编号]);
CREATE INDEX [进货总表_供应商编号] ON [进货总表] ([供应商编号]);
CREATE INDEX [进货总表_日期] ON [进货总表] ([日期]);
CREATE INDEX IF NOT EXISTS [进货总表_期初] ON [进货总表] ([供应商流水号], [当日流水号], [合计金额]) WHERE [供应商流水号]=0 AND [当日流水号]=0;

CREATE TABLE [进货明细表] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [进货单编号] INTEGER,
  [商品编号] TEXT COLLATE NOCASE,
  [分发仓库] TEXT COLLATE NOCASE,
  [数量1] REAL,
  [数量2] REAL,
  [数量3] REAL,
  [数量小计] REAL,
  [单位1] TEXT COLLATE NOCASE,
  [单位2] TEXT COLLATE NOCASE,
  [单位3] TEXT COLLATE NOCASE,
  [单位1换算] REAL,
  [单位2换算] REAL,
  [单位3换算] REAL,
  [单价] REAL,
  [金额] REAL,
  [商品备注] TEXT COLLATE NOCASE
);
CREATE INDEX [进货明细表_进货单编号] ON [进货明细表] ([进货单编号]);
CREATE INDEX [进货明细表_商品编号] ON [进货明细表] ([商品编号]);

CREATE TABLE [零售记录] (
  [单据编号] INTEGER,
  [时间] TEXT,
  [时间time] TEXT,
  [内容] TEXT COLLATE NOCASE,
  [商品编号] TEXT COLLATE NOCASE,
  [仓库] TEXT COLLATE NOCASE,
  [数量1] REAL,
  [数量2] REAL,
  [数量3] REAL,
  [数量小计] REAL,
  [单价] REAL,
  [金额] REAL,
  [成本价] REAL,
  [合计成本价] REAL,
  [工号] TEXT COLLATE NOCASE,
  [机器编号] TEXT COLLATE NOCASE,
  [合计金额] REAL,
  [单位1] TEXT COLLATE NOCASE,
  [单位2] TEXT COLLATE NOCASE,
  [单位3] TEXT COLLATE NOCASE
);
CREATE INDEX [零售记录_单据编号] ON [零售记录] ([单据编号]);
CREATE INDEX [零售记录_时间] ON [零售记录] ([时间]);
CREATE INDEX [零售记录_商品编号] ON [零售记录] ([商品编号]);

CREATE TABLE [出入金记录] (
  [单据编号] INTEGER,
  [时间] TEXT,
  [时间time] TEXT,
  [内容] TEXT COLLATE NOCASE,
  [入金] REAL,
  [出金] REAL,
  [工号] TEXT COLLATE NOCASE,
  [机器编号] TEXT COLLATE NOCASE
);
CREATE INDEX [出入金记录_单据编号] ON [出入金记录] ([单据编号]);
CREATE INDEX [出入金记录_时间] ON [出入金记录] ([时间]);

CREATE TABLE [转仓单] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [转仓单编号] INTEGER,
  [仓库] TEXT COLLATE NOCASE,
  [转仓仓库] TEXT COLLATE NOCASE,
  [商品编号] TEXT COLLATE NOCASE,
  [转仓数量1] REAL,
  [转仓数量2] REAL,
  [转仓数量3] REAL,
  [转仓数量小计] REAL,
  [已转数量1] REAL,
  [已转数量2] REAL,
  [已转数量3] REAL,
  [已转数量小计] REAL,
  [时间] TEXT,
  [工号] TEXT COLLATE NOCASE,
  [备注] TEXT COLLATE NOCASE,
  [机器编号] TEXT COLLATE NOCASE,
  [商品备注] TEXT COLLATE NOCASE,
  [成本价] REAL
);
CREATE INDEX [转仓单_转仓单编号] ON [转仓单] ([转仓单编号]);
CREATE INDEX [转仓单_时间] ON [转仓单] ([时间]);

CREATE TABLE [盘点记录表] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [盘点编号] INTEGER,
  [仓库] TEXT COLLATE NOCASE,
  [商品编号] TEXT COLLATE NOCASE,
  [条形码] TEXT COLLATE NOCASE,
  [盘点前数量1] REAL,
  [盘点前数量2] REAL,
  [盘点前数量3] REAL,
  [盘点前数量小计] REAL,
  [盘点数量1] REAL,
  [盘点数量2] REAL,
  [盘点数量3] REAL,
  [盘点数量小计] REAL,
  [盘点方式] TEXT COLLATE NOCASE,
  [盘点时间] TEXT,
  [货架号] TEXT COLLATE NOCASE,
  [成本价] REAL,
  [备注] TEXT COLLATE NOCASE,
  [机器编号] TEXT COLLATE NOCASE,
  [商品备注] TEXT COLLATE NOCASE,
  [工号] TEXT COLLATE NOCASE
);
CREATE INDEX [盘点记录表_盘点编号] ON [盘点记录表] ([盘点编号]);
CREATE INDEX [盘点记录表_盘点时间] ON [盘点记录表] ([盘点时间]);

CREATE TABLE [借进出单] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [单据编号] INTEGER,
  [单据类型] TEXT COLLATE NOCASE,
  [日期] TEXT,
  [工号] TEXT COLLATE NOCASE,
  [备注] TEXT COLLATE NOCASE,
  [单位类型] TEXT COLLATE NOCASE,
  [单位编号] TEXT COLLATE NOCASE,
  [仓库] TEXT COLLATE NOCASE,
  [商品编号] TEXT COLLATE NOCASE,
  [数量] REAL,
  [单价] REAL,
  [金额] REAL,
  [合计数量] REAL,
  [机器编号] TEXT COLLATE NOCASE
);
CREATE INDEX [借进出单_单据编号] ON [借进出单] ([单据编号]);
CREATE INDEX [借进出单_日期] ON [借进出单] ([日期]);

CREATE TABLE [获赠赠送单] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [单据编号] INTEGER,
  [单据类型] TEXT COLLATE NOCASE,
  [日期] TEXT,
  [工号] TEXT COLLATE NOCASE,
  [备注] TEXT COLLATE NOCASE,
  [单位类型] TEXT COLLATE NOCASE,
  [单位编号] TEXT COLLATE NOCASE,
  [仓库] TEXT COLLATE NOCASE,
  [商品编号] TEXT COLLATE NOCASE,
  [数量] REAL,
  [单价] REAL,
  [金额] REAL,
  [合计数量] REAL,
  [机器编号] TEXT COLLATE NOCASE,
  [合计金额] REAL
);
CREATE INDEX [获赠赠送单_单据编号] ON [获赠赠送单] ([单据编号]);
CREATE INDEX [获赠赠送单_日期] ON [获赠赠送单] ([日期]);

CREATE TABLE [存货调价单] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [单据编号] INTEGER,
  [日期] TEXT,
  [工号] TEXT COLLATE NOCASE,
  [备注] TEXT COLLATE NOCASE,
  [商品编号] TEXT COLLATE NOCASE,
  [数量] REAL,
  [原加权价] REAL,
  [新加权价] REAL,
  [调价金额] REAL,
  [合计数量] REAL,
  [合计调价金额] REAL,
  [机器编号] TEXT COLLATE NOCASE
);
CREATE INDEX [存货调价单_单据编号] ON [存货调价单] ([单据编号]);
CREATE INDEX [存货调价单_日期] ON [存货调价单] ([日期]);
