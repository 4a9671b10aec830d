#pragma once
// One line of the command-line tool's CSV output, written as UTF-8 into a buffer kept from line to line.

#include <QStringView>
#include <string>

class TDataSet;

// Cells are separated by commas; a cell holding a comma, a quote, CR or LF is quoted with its quotes
// doubled; the line ends with CR LF. Texts are written as QString::toUtf8 writes them.
class TCsvLine
{
public:
    // Starts the next line, keeping the buffer.
    void Clear();
    void AddText(QStringView text);
    // The value of a field in a visible row (by position) as the lists show it: amounts with two decimals
    // and no grouping as FormatMoney rounds them, dates as yyyy-MM-dd, empty for no value, other values
    // as TField::AsString gives them. Values the data set keeps in no column of their own (Blob, Variant)
    // are read on the row made current.
    void AddValue(TDataSet &ds, int row, int fieldIndex);
    // Ends the line with CR LF; the bytes to write are then Bytes().
    void End();
    const std::string &Bytes() const { return m_bytes; }

private:
    void NextCell();

    std::string m_bytes;
    bool m_empty = true; // no cell on the line yet
};
