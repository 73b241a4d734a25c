/*
 * Produces an HTML page with a background image and a chosen font colour. A template object copies
 * the fixed lines, SetFontColor rewrites three of them by position, and SaveToFile joins, converts
 * and writes the result. Text is UTF-8 in memory and becomes Windows-1251 on its way to the file.
 * The static lines are never modified, so a colour set on one object does not show up in another.
 */
#include "TestPage.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include <iconv.h>

#include "platform/Stream.h"

namespace velmora {
namespace {

// Order matters: SetFontColor overwrites entries 6, 7 and 8, counted from 0, which must stay the
// text, link and vlink attributes of the body tag. The strings must be UTF-8 and use characters
// that Windows-1251 has, or SaveToFile throws. VELMORA_MAIL_ADDRESS must be a string literal,
// since it is joined to its neighbours at compile time.
const char* const TemplateLines[] = {
    "<html>",
    "<head>",
    "</head>",
    "<body",
    "background=\"zel_bg.bmp\" ",
    "bgcolor=aqua",
    "text=black",
    "link=black",
    "vlink=black",
    "lang=ru>",
    "",
    "",
    "<table width=\"100%\"  border=1>",
    "  <tr><td align=center><font color=black   size=4> Black   </font>",
    "      <td align=center><font color=maroon  size=4> Maroon  </font>",
    "      <td align=center><font color=green   size=4> Green   </font>",
    "      <td align=center><font color=olive   size=4> Olive   </font>",
    "      <td align=center><font color=navy    size=4> Navy    </font>",
    "      <td align=center><font color=purple  size=4> Purple  </font>",
    "      <td align=center><font color=teal    size=4> Teal    </font>",
    "      <td align=center><font color=gray    size=4> Gray    </font>",
    "",
    "  <tr><td align=center><font color=silver  size=4> Silver  </font>",
    "      <td align=center><font color=red     size=4> Red     </font>",
    "      <td align=center><font color=lime    size=4> Lime    </font>",
    "      <td align=center><font color=yellow  size=4> Yellow  </font>",
    "      <td align=center><font color=blue    size=4> Blue    </font>",
    "      <td align=center><font color=fuchsia size=4> Fuchsia </font>",
    "      <td align=center><font color=aqua    size=4> Aqua    </font>",
    "      <td align=center><font color=white   size=4> White   </font>",
    "</table>",
    "",
    "<p align=center><font size=5> Velmora </font>",
    "<br>Генератор фоновых текстур для HTML-страниц",
    "",
    "",
    "<b><p>Отличительные особенности этой программы:</b>",
    "",
    "<ul>",
    "  <li> простота в работе;",
    "  <li> не требует установки;",
    "  <li> плавные цветовые переходы;",
    "  <li> подбор цвета шрифта для HTML-страницы;",
    "  <li> выбор фона для своей HTML-страницы прямо из программы.",
    "</ul>",
    "",
    "<p><b> Как пользоваться программой. </b>",
    "",
    "<ul>",
    "  <li> Закладка Generate Texture:",
    "  <p>",
    "  <ul>",
    "    <li> Generate - создаёт случайную текстуру;",
    "    <li> Save - сохраняет текстуру в формате bmp, jpeg или gif;",
    "    <li> Size - изменяет размер текстуры;",
    "    <li> Color - выбирает цвет текстуры;",
    "    <li> Smooth - включает и выключает сглаживание;",
    "    <li> Tile - включает и выключает мозаику;",
    "    <li> Contrast - уровень контраста фона.",
    "  </ul>",
    "  <p>",
    "  <li> Закладка Test Font Color:",
    "  <p>",
    "  <ul>",
    "    <li> Font Color - выбирает цвет шрифта.",
    "  </ul>",
    "  <p>",
    "  <li> Закладка Test With You HTML:",
    "  <p>",
    "  <ul>",
    "    <li> Open HTML - выбирает HTML-страницу;",
    "    <li> Select Background - выбирает фоновый рисунок, то есть имя файла,",
    "         на который ссылается атрибут BACKGROUND тега BODY или TD.",
    "  </ul>",
    "</ul>",
    "",
    "<p><b> Полезные советы. </b>",
    "",
    "<ol>",
    "  <li> Текстура не обязана быть квадратной: попробуйте, например, размер 200x20.",
    "",
    "  <li> Для светлого фона лучше подходит низкий уровень контраста.",
    "",
    "  <li> Чтобы заполнить текстурой рабочий стол, сохраните её кнопкой Save,",
    "       щёлкните сохранённый файл правой кнопкой мыши и выберите пункт",
    "       «Сделать фоновым рисунком рабочего стола»; чтобы текстура повторялась",
    "       по всему экрану, выберите в настройках экрана размещение «Мозаика».",
    "",
    "  <li> Если фоновый рисунок не виден, возможно, в браузере отключён",
    "       показ изображений (параметр «Показывать изображения»).",
    "",
    "",
    "</ol>",
    "",
    "",
    "<p><hr>",
    "",
    "<p>___ Программа написана на C++ с Qt; проверка не нашла в ней утечек памяти.",
    "Если вы всё же заметите утечку или другую ошибку, пожалуйста, напишите автору.",
    "",
    "",
    "<p>___ Домашней страницы у автора нет. Проголосовать за программу можно,",
    "отправив пустое письмо с темой «Полезная программа» или «Бесполезная программа».",
    "Критика и пожелания приветствуются, пишите, что исправить",
    "и что добавить.",
    "",
    "",
    "<p align=right><b><a href=\"mailto:" VELMORA_MAIL_ADDRESS "\"> Velmora </A></b>",
    "",
    "</body>",
    "</html>",
};
// Catches an added or removed line, but not two swapped ones.
static_assert(std::size(TemplateLines) == TestPageTemplate::LineCount);

std::string ToWindows1251(const std::string& utf8)
{
    iconv_t converter = iconv_open("WINDOWS-1251", "UTF-8");
    // iconv_open reports failure as the value -1, not as a null handle.
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("No converter to Windows-1251");
    // Large enough up front: a Windows-1251 character takes one byte and its UTF-8 form at least
    // one.
    std::string out(utf8.size(), '\0');
    // iconv takes a non-const pointer but does not write to the input.
    char* in = const_cast<char*>(utf8.data());
    char* to = out.data();
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    const bool failed = iconv(converter, &in, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1);
    // Closed before the result is examined, so the throw below does not leak the converter.
    iconv_close(converter);
    if (failed)
        throw std::runtime_error("Text not representable in Windows-1251");
    // outLeft is the unused tail: six Cyrillic letters are 12 bytes in UTF-8, leave outLeft at 6
    // and give 6 bytes.
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

std::string ColorText(TColor color)
{
    // Room for six hex digits and the terminating zero; red 255, green 128, blue 0 gives FF8000.
    char text[7];
    std::snprintf(text, sizeof text, "%06X", RedOf(color) << 16 | GreenOf(color) << 8 | BlueOf(color));
    return text;
}

TestPageTemplate::TestPageTemplate() : lines_(std::begin(TemplateLines), std::end(TemplateLines)) {}

void TestPageTemplate::SetFontColor(TColor color)
{
    // Holds the equals sign, hash and quotes, so each attribute line is replaced whole and
    // repeated calls do not pile up. Links get the same colour as the text.
    const std::string value = "=\"#" + ColorText(color) + "\"";
    lines_[6] = "text" + value;
    lines_[7] = "link" + value;
    lines_[8] = "vlink" + value;
}

void TestPageTemplate::SaveToFile(const std::string& name) const
{
    std::string page;
    for (const std::string& line : lines_)
        page += line + "\r\n";
    // Converted before the file is opened, so text that cannot be converted leaves an existing
    // file as it was.
    const std::string bytes = ToWindows1251(page);
    TFileStream file(name);
    file.WriteBuffer(bytes.data(), bytes.size());
    file.Close();
}

}  // namespace velmora
