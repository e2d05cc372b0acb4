-- 往来：客户、供应商、其它往来单位；员工、业务员；类别（各类别树与会计科目）；仓库、货架号、银行帐户；
-- 使用标记的工作表与记忆的表格列宽。

CREATE TABLE [客户信息] (
  [客户] TEXT COLLATE NOCASE,
  [客户编号] TEXT COLLATE NOCASE,
  [客户联系人] TEXT COLLATE NOCASE,
  [客户电话] TEXT COLLATE NOCASE,
  [客户手机] TEXT COLLATE NOCASE,
  [客户传真] TEXT COLLATE NOCASE,
  [客户email] TEXT COLLATE NOCASE,
  [客户http] TEXT COLLATE NOCASE,
  [客户邮编] TEXT COLLATE NOCASE,
  [客户地址] TEXT COLLATE NOCASE,
  [客户业务员] TEXT COLLATE NOCASE,
  [客户税号] TEXT COLLATE NOCASE,
  [客户开户行1] TEXT COLLATE NOCASE,
  [客户帐号1] TEXT COLLATE NOCASE,
  [客户开户行2] TEXT COLLATE NOCASE,
  [客户帐号2] TEXT COLLATE NOCASE,
  [客户开户行3] TEXT COLLATE NOCASE,
  [客户帐号3] TEXT COLLATE NOCASE,
  [客户开户行4] TEXT COLLATE NOCASE,
  [客户帐号4] TEXT COLLATE NOCASE,
  [客户流水号] TEXT COLLATE NOCASE,
  [使用] INTEGER,
  [未分配款] REAL,
  [总收款] REAL,
  [总金额] REAL,
  [总去零金额] REAL,
  [欠款期限] INTEGER,
  [欠款上限] REAL,
  [类别] TEXT COLLATE NOCASE,
  [期初应收款] REAL
);
CREATE INDEX [客户信息_客户编号] ON [客户信息] ([客户编号]);
CREATE INDEX [客户信息_类别] ON [客户信息] ([类别]);

CREATE TABLE [供应商信息] (
  [供应商] TEXT COLLATE NOCASE,
  [供应商编号] TEXT COLLATE NOCASE,
  [供应商联系人] TEXT COLLATE NOCASE,
  [供应商电话] TEXT COLLATE NOCASE,
  [供应商手机] TEXT COLLATE NOCASE,
  [供应商传真] TEXT COLLATE NOCASE,
  [供应商email] TEXT COLLATE NOCASE,
  [供应商http] TEXT COLLATE NOCASE,
  [供应商邮编] TEXT COLLATE NOCASE,
  [供应商地址] TEXT COLLATE NOCASE,
  [供应商税号] TEXT COLLATE NOCASE,
  [供应商开户行1] TEXT COLLATE NOCASE,
  [供应商帐号1] TEXT COLLATE NOCASE,
  [供应商开户行2] TEXT COLLATE NOCASE,
  [供应商帐号2] TEXT COLLATE NOCASE,
  [供应商开户行3] TEXT COLLATE NOCASE,
  [供应商帐号3] TEXT COLLATE NOCASE,
  [供应商开户行4] TEXT COLLATE NOCASE,
  [供应商帐号4] TEXT COLLATE NOCASE,
  [供应商流水号] TEXT COLLATE NOCASE,
  [使用] INTEGER,
  [未分配款] REAL,
  [总付款] REAL,
  [总金额] REAL,
  [总去零金额] REAL,
  [付款期限] INTEGER,
  [类别] TEXT COLLATE NOCASE,
  [期初应付款] REAL
);
CREATE INDEX [供应商信息_供应商编号] ON [供应商信息] ([供应商编号]);
CREATE INDEX [供应商信息_类别] ON [供应商信息] ([类别]);

CREATE TABLE [往来单位信息] (
  [往来单位] TEXT COLLATE NOCASE,
  [往来单位编号] TEXT COLLATE NOCASE,
  [往来单位联系人] TEXT COLLATE NOCASE,
  [往来单位电话] TEXT COLLATE NOCASE,
  [往来单位手机] TEXT COLLATE NOCASE,
  [往来单位传真] TEXT COLLATE NOCASE,
  [往来单位email] TEXT COLLATE NOCASE,
  [往来单位http] TEXT COLLATE NOCASE,
  [往来单位邮编] TEXT COLLATE NOCASE,
  [往来单位地址] TEXT COLLATE NOCASE,
  [往来单位税号] TEXT COLLATE NOCASE,
  [往来单位开户行1] TEXT COLLATE NOCASE,
  [往来单位帐号1] TEXT COLLATE NOCASE,
  [往来单位开户行2] TEXT COLLATE NOCASE,
  [往来单位帐号2] TEXT COLLATE NOCASE,
  [往来单位开户行3] TEXT COLLATE NOCASE,
  [往来单位帐号3] TEXT COLLATE NOCASE,
  [往来单位开户行4] TEXT COLLATE NOCASE,
  [往来单位帐号4] TEXT COLLATE NOCASE,
  [使用] INTEGER,
  [支出] REAL,
  [收入] REAL,
  [类别] TEXT COLLATE NOCASE,
  [期初收入] REAL,
  [期初支出] REAL
);
CREATE INDEX [往来单位信息_往来单位编号] ON [往来单位信息] ([往来单位编号]);

CREATE TABLE [员工信息] (
  [工号] TEXT COLLATE NOCASE,
  [姓名] TEXT COLLATE NOCASE,
  [密码] TEXT COLLATE NOCASE,
  [权限] TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX IF NOT EXISTS [员工信息_工号] ON [员工信息] ([工号]);

CREATE TABLE [业务员信息] (
  [业务员] TEXT COLLATE NOCASE,
  [业务员编号] TEXT COLLATE NOCASE,
  [业务员电话] TEXT COLLATE NOCASE,
  [业务员地址] TEXT COLLATE NOCASE,
  [业务员备注] TEXT COLLATE NOCASE,
  [业务员使用] INTEGER
);

CREATE TABLE [类别] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [类别] TEXT COLLATE NOCASE,
  [类别编号] TEXT COLLATE NOCASE,
  [类别使用] INTEGER,
  [类别层次] INTEGER,
  [项目] TEXT COLLATE NOCASE
);
CREATE INDEX [类别_项目] ON [类别] ([项目], [id]);
CREATE INDEX [类别_类别编号] ON [类别] ([类别编号]);

CREATE TABLE [仓库信息] (
  [仓库] TEXT COLLATE NOCASE,
  [仓库编号] TEXT COLLATE NOCASE,
  [备注] TEXT COLLATE NOCASE,
  [零售默认仓库] INTEGER,
  [批发默认仓库] INTEGER,
  [进货默认仓库] INTEGER,
  [提货默认仓库] INTEGER
);

CREATE TABLE [货架号信息] (
  [货架号] TEXT COLLATE NOCASE
);

CREATE TABLE [银行帐户] (
  [编号] TEXT COLLATE NOCASE,
  [名称] TEXT COLLATE NOCASE,
  [备注] TEXT COLLATE NOCASE,
  [默认收款帐户] INTEGER,
  [默认付款帐户] INTEGER,
  [金额] REAL
);

CREATE TABLE [使用] (
  [名称] TEXT COLLATE NOCASE,
  [项目] TEXT COLLATE NOCASE
);
CREATE INDEX [使用_项目_名称] ON [使用] ([项目], [名称]);

CREATE TABLE [表格列宽] (
  [窗体名称] TEXT COLLATE NOCASE,
  [表格名称] TEXT COLLATE NOCASE,
  [说明1] TEXT COLLATE NOCASE,
  [说明2] TEXT COLLATE NOCASE,
  [列] INTEGER,
  [宽度] INTEGER
);
CREATE INDEX [表格列宽_表格名称] ON [表格列宽] ([表格名称], [窗体名称]);
