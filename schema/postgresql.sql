-- 澜石固定资产管理系统 PostgreSQL 数据库创建脚本: 建立全部数据表、主键与索引,
-- 并写入新数据库所需的初始数据(系统用户 sa、折旧方法、备份设置、系统设置和下拉选择项目).
-- 在一个空数据库中运行(lanshi-cli init-db --server "..."). 需要带 ICU 的 PostgreSQL 15 以上.
-- 表名和列名不加引号, 服务器按小写保存; 程序的语句在发送前改写成服务器的写法.

-- 文字相等时不分英文字母的大小写(桌面数据库就是这样比较的): 程序语句中与文字比较的 = 和 <> 发送前改成 ~=~ 和 ~<>~.
-- 只折叠 A-Z, 其他字母(如 É 与 é、全角字母)照常区分.
CREATE FUNCTION lanshi_fold(t text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT translate(t, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') $$;
CREATE FUNCTION lanshi_text_eq(a text, b text) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT lanshi_fold(a) = lanshi_fold(b) $$;
CREATE FUNCTION lanshi_text_ne(a text, b text) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT lanshi_fold(a) <> lanshi_fold(b) $$;
CREATE OPERATOR ~=~ (LEFTARG = text, RIGHTARG = text, FUNCTION = lanshi_text_eq, COMMUTATOR = ~=~, NEGATOR = ~<>~);
CREATE OPERATOR ~<>~ (LEFTARG = text, RIGHTARG = text, FUNCTION = lanshi_text_ne, COMMUTATOR = ~<>~, NEGATOR = ~=~);

-- 两个日期之间跨过的年、季、月、日、周、时、分、秒的界限数, 与桌面数据库的 DateDiff 相同
CREATE FUNCTION datediff(unit text, a timestamp, b timestamp) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$ SELECT CASE unit WHEN 'yyyy' THEN extract(year FROM b)::bigint - extract(year FROM a)::bigint WHEN 'q' THEN (extract(year FROM b)::bigint - extract(year FROM a)::bigint) * 4 + (extract(month FROM b)::bigint - 1) / 3 - (extract(month FROM a)::bigint - 1) / 3 WHEN 'm' THEN (extract(year FROM b)::bigint - extract(year FROM a)::bigint) * 12 + extract(month FROM b)::bigint - extract(month FROM a)::bigint WHEN 'd' THEN (b::date - a::date)::bigint WHEN 'y' THEN (b::date - a::date)::bigint WHEN 'w' THEN (b::date - a::date)::bigint / 7 WHEN 'h' THEN (b::date - a::date)::bigint * 24 + extract(hour FROM b)::bigint - extract(hour FROM a)::bigint WHEN 'n' THEN ((b::date - a::date)::bigint * 24 + extract(hour FROM b)::bigint - extract(hour FROM a)::bigint) * 60 + extract(minute FROM b)::bigint - extract(minute FROM a)::bigint WHEN 's' THEN extract(epoch FROM date_trunc('second', b) - date_trunc('second', a))::bigint END $$;

-- 资产档案
CREATE TABLE assets (
    Id INTEGER NOT NULL PRIMARY KEY,
    Code VARCHAR(50),
    Kind VARCHAR(50),
    Name VARCHAR(50),
    PartNo VARCHAR(50),
    GBCode VARCHAR(50),
    Config VARCHAR(250),
    Factory VARCHAR(50),
    BuildDate VARCHAR(20),
    Qty INTEGER,
    Price DOUBLE PRECISION,
    Unit VARCHAR(10),
    AddKind VARCHAR(50),
    UseDept VARCHAR(50),
    UseState VARCHAR(50),
    LayPlace VARCHAR(50),
    Depositary VARCHAR(50),
    AccountDate TIMESTAMP,
    OriginValue DOUBLE PRECISION,
    EndValue DOUBLE PRECISION,
    EndValueRate INTEGER,
    UseYears INTEGER,
    MethodId INTEGER,
    AssetNote VARCHAR(250),
    Reduced INTEGER,
    ReduceDate TIMESTAMP,
    ReduceWay VARCHAR(255),
    ReduceHandman VARCHAR(255),
    ReduceCheckman VARCHAR(255),
    ReduceNote VARCHAR(255),
    Str1 VARCHAR(50),
    Str2 VARCHAR(50),
    Str3 VARCHAR(50),
    Str4 VARCHAR(50),
    Str5 VARCHAR(50),
    Str6 VARCHAR(50),
    Float1 DOUBLE PRECISION,
    Float2 DOUBLE PRECISION,
    Float3 DOUBLE PRECISION,
    Date1 TIMESTAMP,
    Date2 TIMESTAMP,
    Date3 TIMESTAMP
);

-- 折旧方法
CREATE TABLE method (
    Id INTEGER NOT NULL PRIMARY KEY,
    Name VARCHAR(50)
);

-- 资产变动记录
CREATE TABLE modification (
    Id INTEGER NOT NULL PRIMARY KEY,
    AssetId INTEGER,
    ModifyDate TIMESTAMP,
    UseDept1 VARCHAR(50),
    UseDept2 VARCHAR(50),
    UseState1 VARCHAR(50),
    UseState2 VARCHAR(50),
    Depositary1 VARCHAR(50),
    Depositary2 VARCHAR(50),
    Layplace1 VARCHAR(50),
    Layplace2 VARCHAR(50),
    OriginalValue1 DOUBLE PRECISION,
    OriginalValue2 DOUBLE PRECISION,
    Qty1 DOUBLE PRECISION,
    Qty2 DOUBLE PRECISION,
    Description TEXT,
    Handman VARCHAR(20),
    Sanctionman VARCHAR(20),
    ModifyReason VARCHAR(50),
    Remark VARCHAR(250)
);
CREATE INDEX IX_modification_AssetId ON modification (AssetId);

-- 维修记录
CREATE TABLE repair (
    Id INTEGER NOT NULL PRIMARY KEY,
    AssetId INTEGER,
    SendDate TIMESTAMP,
    Malfunction VARCHAR(50),
    RepairDate TIMESTAMP,
    RepairDetails TEXT,
    Fund DOUBLE PRECISION,
    Handman VARCHAR(30),
    Sanctionman VARCHAR(30),
    "note" VARCHAR(150)
);
CREATE INDEX IX_repair_AssetId ON repair (AssetId);

-- 附属设备
CREATE TABLE accessories (
    Id INTEGER NOT NULL PRIMARY KEY,
    AssetId INTEGER,
    ProductName VARCHAR(50),
    PartNo VARCHAR(50),
    Unit VARCHAR(20),
    Qty INTEGER,
    Fund DOUBLE PRECISION,
    Remark VARCHAR(50)
);
CREATE INDEX IX_accessories_AssetId ON accessories (AssetId);

-- 资产图片
CREATE TABLE assetimages (
    Id INTEGER NOT NULL PRIMARY KEY,
    AssetId INTEGER,
    Subject VARCHAR(30),
    Ext VARCHAR(255),
    Photo BYTEA
);
CREATE INDEX IX_assetimages_AssetId ON assetimages (AssetId);

-- 资产减少明细(程序只在删除资产和清理数据时清空)
CREATE TABLE reduce (
    Id INTEGER NOT NULL PRIMARY KEY,
    AssetId INTEGER,
    ReduceDate TIMESTAMP,
    Amount DOUBLE PRECISION,
    "note" VARCHAR(255)
);
CREATE INDEX IX_reduce_AssetId ON reduce (AssetId);

-- 折旧明细(程序只在删除资产和清理数据时清空)
CREATE TABLE depreciation (
    Id INTEGER NOT NULL PRIMARY KEY,
    AssetId INTEGER,
    DepreDate TIMESTAMP,
    Amount DOUBLE PRECISION,
    "note" VARCHAR(255)
);
CREATE INDEX IX_depreciation_AssetId ON depreciation (AssetId);

-- 报表模板
CREATE TABLE report (
    Id INTEGER NOT NULL PRIMARY KEY,
    GrpId INTEGER,
    Title VARCHAR(255),
    Fr3File BYTEA
);

-- 表格列布局
CREATE TABLE syscols (
    F02 INTEGER NOT NULL PRIMARY KEY,
    F06 TEXT
);

-- 自动备份设置(只有一行)
CREATE TABLE "backup" (
    TypeId INTEGER,
    BackDir VARCHAR(255)
);

-- 工具菜单(Id 由数据库自动编号)
CREATE TABLE link (
    Id INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    GroupId INTEGER,
    Title VARCHAR(255),
    lpFile VARCHAR(255),
    lpParameters VARCHAR(255),
    "note" VARCHAR(255)
);

-- 操作员
CREATE TABLE operator (
    LoginId VARCHAR(255) NOT NULL PRIMARY KEY,
    "password" VARCHAR(255),
    Name VARCHAR(255),
    Contact VARCHAR(255),
    "note" VARCHAR(255),
    Rights TEXT
);
-- 登陆名不分英文字母大小写, 与登陆时的比较相同
CREATE UNIQUE INDEX IX_operator_LoginId ON operator (lanshi_fold(LoginId));

-- 系统设置(值可以是布尔值或文字, 所以存为文字)
CREATE TABLE keyvalue (
    KeyId INTEGER NOT NULL PRIMARY KEY,
    "value" TEXT
);

-- 下拉选择项目(每项一行, 以回车换行分隔)
CREATE TABLE options (
    "key" INTEGER NOT NULL PRIMARY KEY,
    List TEXT
);

-- 单位信息(只使用 Id 为 0 的一行)
CREATE TABLE Company (
    Id INTEGER NOT NULL PRIMARY KEY,
    CompanyName VARCHAR(255),
    Manager VARCHAR(255),
    Tel VARCHAR(255),
    Fax VARCHAR(255),
    Address VARCHAR(255),
    Zip VARCHAR(255),
    Profile TEXT,
    Updated INTEGER
);

-- 初始数据: 系统用户 sa(空密码)
INSERT INTO operator (LoginId, "password", Name, Contact, "note", Rights) VALUES ('sa', '', '系统管理员', '', '', '');

-- 初始数据: 折旧方法, Id 从 0 起连续编号
INSERT INTO method (Id, Name) VALUES (0, '不计提折旧');
INSERT INTO method (Id, Name) VALUES (1, '平均年限法');
INSERT INTO method (Id, Name) VALUES (2, '年数总和法');
INSERT INTO method (Id, Name) VALUES (3, '双倍余额递减法');
INSERT INTO method (Id, Name) VALUES (4, '工作量法');

-- 初始数据: 自动备份设置, 不备份
INSERT INTO "backup" (TypeId, BackDir) VALUES (0, '');

-- 初始数据: 退出时不显示反馈表单(0), 启动时不显示每日一贴(1)
INSERT INTO keyvalue (KeyId, "value") VALUES (0, 0);
INSERT INTO keyvalue (KeyId, "value") VALUES (1, 0);

-- 初始数据: 下拉选择项目, 依次为资产名称、资产类别、增加方式、使用部门、使用情况、存放地点、职员、减少方式、单位
INSERT INTO options ("key", List) VALUES (0,
    '电脑' || chr(13) || chr(10) ||
    '笔记本电脑' || chr(13) || chr(10) ||
    '服务器' || chr(13) || chr(10) ||
    '打印机' || chr(13) || chr(10) ||
    '复印机' || chr(13) || chr(10) ||
    '扫描仪' || chr(13) || chr(10) ||
    '传真机' || chr(13) || chr(10) ||
    '投影仪' || chr(13) || chr(10) ||
    '交换机' || chr(13) || chr(10) ||
    '路由器' || chr(13) || chr(10) ||
    '电话机' || chr(13) || chr(10) ||
    '照相机' || chr(13) || chr(10) ||
    '摄像机' || chr(13) || chr(10) ||
    '电视机' || chr(13) || chr(10) ||
    '办公桌' || chr(13) || chr(10) ||
    '办公椅' || chr(13) || chr(10) ||
    '文件柜' || chr(13) || chr(10) ||
    '会议桌' || chr(13) || chr(10) ||
    '沙发' || chr(13) || chr(10) ||
    '空调' || chr(13) || chr(10) ||
    '冰箱' || chr(13) || chr(10) ||
    '饮水机' || chr(13) || chr(10) ||
    '汽车');
INSERT INTO options ("key", List) VALUES (1,
    '01房屋及建筑物' || chr(13) || chr(10) ||
    '0101办公用房' || chr(13) || chr(10) ||
    '0102生产用房' || chr(13) || chr(10) ||
    '0103仓库' || chr(13) || chr(10) ||
    '0104其他建筑物' || chr(13) || chr(10) ||
    '02专用设备' || chr(13) || chr(10) ||
    '0201生产设备' || chr(13) || chr(10) ||
    '0202检验检测设备' || chr(13) || chr(10) ||
    '0203其他专用设备' || chr(13) || chr(10) ||
    '03通用设备' || chr(13) || chr(10) ||
    '0301计算机设备' || chr(13) || chr(10) ||
    '0302办公设备' || chr(13) || chr(10) ||
    '0303通信设备' || chr(13) || chr(10) ||
    '0304电气设备' || chr(13) || chr(10) ||
    '0305空调制冷设备' || chr(13) || chr(10) ||
    '0306其他通用设备' || chr(13) || chr(10) ||
    '04交通运输设备' || chr(13) || chr(10) ||
    '0401汽车' || chr(13) || chr(10) ||
    '0402其他运输工具' || chr(13) || chr(10) ||
    '05家具用具' || chr(13) || chr(10) ||
    '0501办公家具' || chr(13) || chr(10) ||
    '0502其他用具' || chr(13) || chr(10) ||
    '06图书及文物' || chr(13) || chr(10) ||
    '07其他固定资产');
INSERT INTO options ("key", List) VALUES (2,
    '购入' || chr(13) || chr(10) ||
    '自建' || chr(13) || chr(10) ||
    '调入' || chr(13) || chr(10) ||
    '捐赠' || chr(13) || chr(10) ||
    '盘盈' || chr(13) || chr(10) ||
    '融资租入' || chr(13) || chr(10) ||
    '投资者投入' || chr(13) || chr(10) ||
    '其他');
INSERT INTO options ("key", List) VALUES (3,
    '办公室' || chr(13) || chr(10) ||
    '财务部' || chr(13) || chr(10) ||
    '人事部' || chr(13) || chr(10) ||
    '技术部' || chr(13) || chr(10) ||
    '销售部' || chr(13) || chr(10) ||
    '采购部' || chr(13) || chr(10) ||
    '生产部' || chr(13) || chr(10) ||
    '后勤部');
INSERT INTO options ("key", List) VALUES (4,
    '在用' || chr(13) || chr(10) ||
    '未使用' || chr(13) || chr(10) ||
    '闲置' || chr(13) || chr(10) ||
    '维修中' || chr(13) || chr(10) ||
    '封存' || chr(13) || chr(10) ||
    '出租' || chr(13) || chr(10) ||
    '待报废');
INSERT INTO options ("key", List) VALUES (5,
    '办公楼一层' || chr(13) || chr(10) ||
    '办公楼二层' || chr(13) || chr(10) ||
    '办公楼三层' || chr(13) || chr(10) ||
    '会议室' || chr(13) || chr(10) ||
    '机房' || chr(13) || chr(10) ||
    '车库' || chr(13) || chr(10) ||
    '仓库');
INSERT INTO options ("key", List) VALUES (6,
    '张三' || chr(13) || chr(10) ||
    '李四' || chr(13) || chr(10) ||
    '王五' || chr(13) || chr(10) ||
    '赵六' || chr(13) || chr(10) ||
    '钱七' || chr(13) || chr(10) ||
    '孙八');
INSERT INTO options ("key", List) VALUES (7,
    '出售' || chr(13) || chr(10) ||
    '报废' || chr(13) || chr(10) ||
    '毁损' || chr(13) || chr(10) ||
    '调出' || chr(13) || chr(10) ||
    '盘亏' || chr(13) || chr(10) ||
    '捐赠');
INSERT INTO options ("key", List) VALUES (8,
    '台' || chr(13) || chr(10) ||
    '套' || chr(13) || chr(10) ||
    '件' || chr(13) || chr(10) ||
    '辆' || chr(13) || chr(10) ||
    '张' || chr(13) || chr(10) ||
    '个' || chr(13) || chr(10) ||
    '把' || chr(13) || chr(10) ||
    '部' || chr(13) || chr(10) ||
    '批');
