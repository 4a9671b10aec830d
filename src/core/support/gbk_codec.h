#pragma once
// The one 8-bit encoding of the program's files (cfg.ini, exports, import and collector files, byte
// counts): GBK for every character GBK holds, the GB18030 form for the rest. The euro sign, which the
// Windows code page writes as the single byte 0x80 that no GB18030 reader takes, is written as GB18030
// writes it (A2 E3); both forms read back as the euro sign.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The bytes of a text: every character has a form, so the text always reads back whole.
QByteArray EncodeGbk(const QString &text);
// The text of bytes; the single byte 0x80 is the euro sign. A byte sequence that is no character becomes
// U+FFFD and, when ok is given, sets it false.
QString DecodeGbk(QByteArrayView bytes, bool *ok = nullptr);
// Whether GBK holds the character (the euro sign included), i.e. whether a reader that knows GBK alone
// reads it.
bool GbkHolds(char32_t character);
// How many bytes the text takes.
qsizetype GbkLength(const QString &text);

// The text of a text file from another program: UTF-8 or UTF-16 after a byte-order mark; UTF-8 when the
// bytes are valid UTF-8 holding non-ASCII text and are not GBK (no valid GBK, or GBK that reads as less
// common characters than the UTF-8 reading: a GBK file whose bytes happen to be valid UTF-8 stays GBK);
// GBK otherwise. When ok is given it is set false where the chosen
// encoding met bytes that are no character.
QString DecodeTextFile(const QByteArray &content, bool *ok = nullptr);
