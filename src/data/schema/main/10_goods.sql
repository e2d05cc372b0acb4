-- 商品、单位与价格、库存与库存动态、业务员商品记录、工作表。
-- 前台导入按字段名逐个复制（id 除外）。

CREATE TABLE [商品信息] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [商品编号] TEXT COLLATE NOCASE,
  [商品名称] TEXT COLLATE NOCASE,
  [规格型号] TEXT COLLATE NOCASE,
  [条形码] TEXT COLLATE NOCASE,
  [类别] TEXT COLLATE NOCASE,
  [货架号] TEXT COLLATE NOCASE,
  [产品状态] TEXT COLLATE NOCASE,
  [组装] INTEGER,
  [加权数量] REAL,
  [加权平均价] REAL,
  [最后进货价] REAL,
  [最后进货时间] TEXT,
  [业务员] TEXT COLLATE NOCASE,
  [最后变更时间] TEXT,
  [使用] INTEGER,
  [删除] INTEGER
);
CREATE UNIQUE INDEX [商品信息_商品编号] ON [商品信息] ([商品编号]);
CREATE INDEX [商品信息_类别] ON [商品信息] ([类别]);
CREATE INDEX [商品信息_条形码] ON [商品信息] ([条形码]);

CREATE TABLE [商品数量] (
  [商品编号] TEXT COLLATE NOCASE,
  [单位1] TEXT COLLATE NOCASE,
  [单位2] TEXT COLLATE NOCASE,
  [单位3] TEXT COLLATE NOCASE,
  [单位1换算] REAL,
  [单位2换算] REAL,
  [单位3换算] REAL,
  [数量1] REAL,
  [数量2] REAL,
  [数量3] REAL,
  [零售价1] REAL,
  [进货价1] REAL,
  [批发价1] REAL,
  [批发价2] REAL,
  [批发价3] REAL,
  [最低库存1] REAL,
  [最高库存1] REAL,
  [进货量1] REAL,
  [进货量2] REAL,
  [进货量3] REAL,
  [提货量1] REAL,
  [提货量2] REAL,
  [提货量3] REAL,
  [使用] INTEGER
);
CREATE UNIQUE INDEX [商品数量_商品编号] ON [商品数量] ([商品编号]);

CREATE TABLE [kv仓库] (
  [商品编号] TEXT COLLATE NOCASE,
  [仓库] TEXT COLLATE NOCASE,
  [数量1] REAL,
  [数量2] REAL,
  [数量3] REAL
);
CREATE UNIQUE INDEX [kv仓库_商品编号_仓库] ON [kv仓库] ([商品编号], [仓库]);
CREATE INDEX [kv仓库_仓库] ON [kv仓库] ([仓库]);

CREATE TABLE [kv进货单价] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [商品编号] TEXT COLLATE NOCASE,
  [供应商编号] TEXT COLLATE NOCASE,
  [单价] REAL
);
CREATE INDEX [kv进货单价_商品编号] ON [kv进货单价] ([商品编号]);
CREATE INDEX [kv进货单价_供应商编号] ON [kv进货单价] ([供应商编号]);

CREATE TABLE [kv批发单价] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [商品编号] TEXT COLLATE NOCASE,
  [客户编号] TEXT COLLATE NOCASE,
  [单价] REAL,
  [客户商品编号] TEXT COLLATE NOCASE
);
CREATE INDEX [kv批发单价_商品编号] ON [kv批发单价] ([商品编号]);
CREATE INDEX [kv批发单价_客户编号] ON [kv批发单价] ([客户编号]);

CREATE TABLE [客户历史价格] (
  [商品编号] TEXT COLLATE NOCASE,
  [客户编号] TEXT COLLATE NOCASE,
  [日期] TEXT,
  [单价] REAL,
  [备注] TEXT COLLATE NOCASE
);
CREATE INDEX [客户历史价格_商品编号] ON [客户历史价格] ([商品编号]);

CREATE TABLE [供应商历史价格] (
  [商品编号] TEXT COLLATE NOCASE,
  [供应商编号] TEXT COLLATE NOCASE,
  [日期] TEXT,
  [单价] REAL,
  [备注] TEXT COLLATE NOCASE
);
CREATE INDEX [供应商历史价格_商品编号] ON [供应商历史价格] ([商品编号]);

CREATE TABLE [组装信息表] (
  [商品编号] TEXT COLLATE NOCASE,
  [组装商品编号] TEXT COLLATE NOCASE,
  [组装数量] REAL
);
CREATE INDEX [组装信息表_商品编号] ON [组装信息表] ([商品编号]);

CREATE TABLE [配套销售商品信息] (
  [商品编号] TEXT COLLATE NOCASE,
  [配套商品编号] TEXT COLLATE NOCASE
);

CREATE TABLE [临时表_已预组装数] (
  [商品编号] TEXT COLLATE NOCASE,
  [已预组装数] REAL,
  [合计组装数] REAL,
  [欠缺数] REAL,
  [组装] REAL,
  [单据编号] REAL
);

CREATE TABLE [库存动态表] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [日期] TEXT,
  [商品编号] TEXT COLLATE NOCASE,
  [仓库] TEXT COLLATE NOCASE,
  [数量] REAL,
  [金额] REAL,
  [业务] TEXT COLLATE NOCASE,
  [单据编号] INTEGER,
  [实际金额] REAL
);
-- 按商品读一段时间的动态（库存汇总）只读索引不回表；旧库升级时补上，并去掉只有商品编号与日期的旧索引
CREATE INDEX IF NOT EXISTS [库存动态表_商品编号_日期_仓库_数量_金额] ON [库存动态表] ([商品编号], [日期], [仓库], [数量], [金额]);
CREATE INDEX [库存动态表_日期] ON [库存动态表] ([日期]);
CREATE INDEX [库存动态表_单据编号] ON [库存动态表] ([单据编号]);
-- 期初建帐的动态只占很少几行：期初资本只读它们（旧库升级时补上）
CREATE INDEX IF NOT EXISTS [库存动态表_期初建帐] ON [库存动态表] ([业务], [金额]) WHERE [业务]='期初建帐';

CREATE TABLE [库存变更表] (
  [商品编号] TEXT COLLATE NOCASE,
  [仓库] TEXT COLLATE NOCASE,
  [数量] REAL
);
-- 导入按商品与仓库改行；旧库里没有时导入补上（IF NOT EXISTS）
CREATE INDEX IF NOT EXISTS [库存变更表_商品编号_仓库] ON [库存变更表] ([商品编号], [仓库]);

CREATE TABLE [业务员商品记录] (
  [业务员] TEXT COLLATE NOCASE,
  [商品编号] TEXT COLLATE NOCASE,
  [销售数量] REAL,
  [销售金额] REAL,
  [销售退货数量] REAL,
  [销售退货金额] REAL,
  [进货数量] REAL,
  [进货金额] REAL,
  [进货退货数量] REAL,
  [进货退货金额] REAL,
  [业务类型] TEXT COLLATE NOCASE,
  [单据编号] INTEGER,
  [时间] TEXT
);
CREATE INDEX [业务员商品记录_单据编号] ON [业务员商品记录] ([单据编号]);
CREATE INDEX [业务员商品记录_业务员_时间] ON [业务员商品记录] ([业务员], [时间]);
