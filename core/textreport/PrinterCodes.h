#pragma once
// Printer control codes in layout lines: "<027015>" stands for the characters 27 and 15.
// Only a "<" followed later by a ">" forms a token; the token's place is kept (the codes,
// then blanks), so the columns right of it stay where they are drawn.
#include <QString>

// Converts every token of the line. A group of three that is no number stops that token
// (the characters converted so far are used) and sets *bad.
QString YaziciKomutlariniCevir(const QString& line, bool* bad = nullptr);

// "Yazıcı Komutları Hatalı; Formatı <027015> Şeklinde Olmalı"
QString YaziciKomutuHataMetni();
