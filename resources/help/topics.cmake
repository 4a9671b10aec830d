# The topics the program opens: the main window's "main" and "faq", the start page, and one per window,
# named after the window without its "Frm".
set(LANSHI_HELP_TOPICS
    main faq index
    AccessoryEditor AssetAccessories AssetEditor AssetImporter AssetMoves AssetReduce AssetRepairs AssetsSum
    ClearData CompanyInfo DBConfig DataExporter DataImporter Depreciation DesignerPageSetup DirPicker Finder
    ImageDlg Login ModiReports MoveEditor OperatorEditor Operators OptionEditor PasswordChanger Preview
    Regulater RepDesigner RepairEditor RepairReports ReportDesigner Reporter Sort ehVisible xVisible FrmBac
    Bugger Feedback Tools ToolEditor RovoTips about)
