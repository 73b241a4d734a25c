<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>CommandLine</name>
    <message>
        <source>the window system: xcb (X11), wayland, offscreen</source>
        <translation>оконная система: xcb (X11), wayland, offscreen</translation>
    </message>
    <message>
        <source>where Qt looks for window-system plugins</source>
        <translation>где Qt ищет модули оконной системы</translation>
    </message>
    <message>
        <source>the desktop theme Qt follows</source>
        <translation>тема рабочего стола, которой следует Qt</translation>
    </message>
    <message>
        <source>loads a Qt input plugin</source>
        <translation>загружает модуль ввода Qt</translation>
    </message>
    <message>
        <source>the X display to use (X11)</source>
        <translation>дисплей X, на котором открыть окно (X11)</translation>
    </message>
    <message>
        <source>as -qwindowgeometry (X11)</source>
        <translation>то же, что -qwindowgeometry (X11)</translation>
    </message>
    <message>
        <source>the first window&apos;s size and place, as WxH+X+Y</source>
        <translation>размер и положение первого окна в виде ШxВ+X+Y</translation>
    </message>
    <message>
        <source>the windows&apos; icon</source>
        <translation>значок окон</translation>
    </message>
    <message>
        <source>the first window&apos;s title</source>
        <translation>заголовок первого окна</translation>
    </message>
    <message>
        <source>the widget style, such as Fusion</source>
        <translation>стиль элементов управления, например Fusion</translation>
    </message>
    <message>
        <source>a Qt style sheet for every window</source>
        <translation>таблица стилей Qt для всех окон</translation>
    </message>
    <message>
        <source>lays the windows out from right to left</source>
        <translation>располагает элементы окон справа налево</translation>
    </message>
    <message>
        <source>the session a session manager restores</source>
        <translation>сеанс, который восстанавливает диспетчер сеансов</translation>
    </message>
    <message>
        <source>at the end, reports widgets left undestroyed</source>
        <translation>при завершении сообщает о неуничтоженных виджетах</translation>
    </message>
    <message>
        <source>Makes seamless background textures for web pages, in a window.</source>
        <translation>Создаёт бесшовные фоновые текстуры для веб-страниц, в окне.</translation>
    </message>
    <message>
        <source>shows this help and ends</source>
        <translation>показывает эту справку и завершает работу</translation>
    </message>
    <message>
        <source>shows the version and ends</source>
        <translation>показывает версию и завершает работу</translation>
    </message>
    <message>
        <source>Qt&apos;s options, with one dash or two:</source>
        <translation>Параметры Qt, с одним или двумя дефисами:</translation>
    </message>
    <message>
        <source>passes the rest of the line to the browser
engine of the test pages (Chromium switches)</source>
        <translation>передаёт остаток строки браузерному движку
проверочных страниц (ключи Chromium)</translation>
    </message>
    <message>
        <source>an HTML page to show on the third page, or a PNG
written by Velmora to make its texture again;
a running Velmora of yours opens it instead</source>
        <translation>HTML-страница для третьей вкладки или PNG,
записанный Velmora, чтобы снова получить его текстуру;
если Velmora уже запущена, файл открывает она</translation>
    </message>
</context>
<context>
    <name>InputsChange</name>
    <message>
        <source>size %1 × %2</source>
        <translation>размер %1 × %2</translation>
    </message>
    <message>
        <source>parameters %1, %2</source>
        <translation>параметры %1; %2</translation>
    </message>
    <message>
        <source>colour %1</source>
        <translation>цвет %1</translation>
    </message>
    <message>
        <source>contrast %1</source>
        <translation>контраст %1</translation>
    </message>
    <message>
        <source>smoothing on</source>
        <translation>сглаживание включено</translation>
    </message>
    <message>
        <source>smoothing off</source>
        <translation>сглаживание выключено</translation>
    </message>
    <message>
        <source>the same texture</source>
        <translation>та же текстура</translation>
    </message>
    <message>
        <source>the dark twin</source>
        <translation>тёмный двойник</translation>
    </message>
    <message>
        <source>the light texture</source>
        <translation>светлая текстура</translation>
    </message>
</context>
<context>
    <name>LongWork</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Out of memory</source>
        <translation>Недостаточно памяти</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message>
        <source>Invalid bitmap size</source>
        <translation>Недопустимый размер изображения</translation>
    </message>
    <message>
        <source>A PNG needs at least one pixel</source>
        <translation>В PNG должен быть хотя бы один пиксель</translation>
    </message>
    <message>
        <source>Image too large for a BMP file</source>
        <translation>Изображение слишком велико для файла BMP</translation>
    </message>
    <message>
        <source>The texture is too large for a WebP file</source>
        <translation>Текстура слишком велика для файла WebP</translation>
    </message>
    <message>
        <source>A WebP holds 1 to 16384 pixels a side</source>
        <translation>Сторона WebP может быть от 1 до 16384 пикселей</translation>
    </message>
    <message>
        <source>Unsupported GIF version</source>
        <translation>Неподдерживаемая версия GIF</translation>
    </message>
    <message>
        <source>Color not in color table</source>
        <translation>Цвета нет в таблице цветов</translation>
    </message>
    <message>
        <source>Invalid pixel coordinates</source>
        <translation>Недопустимые координаты пикселя</translation>
    </message>
    <message>
        <source>Image is empty</source>
        <translation>Изображение пустое</translation>
    </message>
    <message>
        <source>Image width too small for contained frames</source>
        <translation>Ширина изображения меньше ширины его кадров</translation>
    </message>
    <message>
        <source>Image height too small for contained frames</source>
        <translation>Высота изображения меньше высоты его кадров</translation>
    </message>
    <message>
        <source>Invalid color index</source>
        <translation>Недопустимый индекс цвета</translation>
    </message>
    <message>
        <source>Text not representable in Windows-1251</source>
        <translation>Текст нельзя записать в кодировке Windows-1251</translation>
    </message>
    <message>
        <source>No converter to Windows-1251</source>
        <translation>Нет преобразователя в кодировку Windows-1251</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>Ошибка записи в поток</translation>
    </message>
    <message>
        <source>not a plain file</source>
        <translation>это не обычный файл</translation>
    </message>
    <message>
        <source>it is not a PNG file</source>
        <translation>это не файл PNG</translation>
    </message>
    <message>
        <source>it ends before its image data</source>
        <translation>он обрывается раньше данных изображения</translation>
    </message>
    <message>
        <source>its Comment is damaged</source>
        <translation>его комментарий повреждён</translation>
    </message>
    <message>
        <source>it has no Comment before its image data</source>
        <translation>в нём нет комментария перед данными изображения</translation>
    </message>
    <message>
        <source>The text is not a velmora-render command line</source>
        <translation>Текст не является командой velmora-render</translation>
    </message>
    <message>
        <source>The command line has a quote that is not closed</source>
        <translation>В команде есть незакрытая кавычка</translation>
    </message>
    <message>
        <source>it asks for the renderer&apos;s help or version</source>
        <translation>она запрашивает справку или версию velmora-render</translation>
    </message>
    <message>
        <source>it needs --params WAVEGAIN,RINGFREQ or --seed N</source>
        <translation>нужен параметр --params WAVEGAIN,RINGFREQ или --seed N</translation>
    </message>
    <message>
        <source>Cannot create file </source>
        <translation>Не удаётся создать файл </translation>
    </message>
    <message>
        <source>Cannot create folder </source>
        <translation>Не удаётся создать папку </translation>
    </message>
    <message>
        <source>Cannot open folder </source>
        <translation>Не удаётся открыть папку </translation>
    </message>
    <message>
        <source>WebP encoding failed with error </source>
        <translation>Ошибка кодирования WebP, код </translation>
    </message>
    <message>
        <source>The velmora-render command makes no texture: </source>
        <translation>Команда velmora-render не создаёт текстуру: </translation>
    </message>
    <message>
        <source>The velmora-render command names no texture: </source>
        <translation>Команда velmora-render не задаёт текстуру: </translation>
    </message>
</context>
<context>
    <name>TextureTransfer</name>
    <message>
        <source>%1 is not a PNG written by Velmora: %2</source>
        <translation>%1 — не PNG, записанный Velmora: %2</translation>
    </message>
    <message>
        <source>%1 is not a PNG written by Velmora: its Comment makes no texture (%2)</source>
        <translation>%1 — не PNG, записанный Velmora: его комментарий не задаёт текстуру (%2)</translation>
    </message>
    <message>
        <source>Only files on this computer can be taken, not %1</source>
        <translation>Принимаются только файлы на этом компьютере, а не %1</translation>
    </message>
    <message>
        <source>Cannot read file %1: there is no such file</source>
        <translation>Не удаётся прочитать файл %1: такого файла нет</translation>
    </message>
    <message>
        <source>Cannot read %1: it is a folder</source>
        <translation>Не удаётся прочитать %1: это папка</translation>
    </message>
    <message>
        <source>Cannot read %1: it is not a plain file</source>
        <translation>Не удаётся прочитать %1: это не обычный файл</translation>
    </message>
    <message>
        <source>Cannot read file %1: %2</source>
        <translation>Не удаётся прочитать файл %1: %2</translation>
    </message>
    <message>
        <source>The file %1</source>
        <translation>Файл %1</translation>
    </message>
    <message>
        <source>The picture</source>
        <translation>Изображение</translation>
    </message>
    <message>
        <source>No text, PNG or file list was given</source>
        <translation>Не передано ни текста, ни PNG, ни списка файлов</translation>
    </message>
    <message>
        <source>Velmora takes a velmora-render command line, a PNG written by Velmora or a file list holding such a PNG</source>
        <translation>Velmora принимает команду velmora-render, PNG, записанный Velmora, или список файлов с таким PNG</translation>
    </message>
    <message>
        <source>Copying the texture...</source>
        <translation>Копирование текстуры...</translation>
    </message>
</context>
<context>
    <name>velmora::TAboutForm</name>
    <message>
        <source>Logo</source>
        <translation>Логотип</translation>
    </message>
    <message>
        <source>A click writes a mail to %1</source>
        <translation>Щелчок открывает письмо на адрес %1</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Версия %1</translation>
    </message>
    <message>
        <source>April, 2002</source>
        <translation>Апрель 2002</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>velmora::TBackgroundLink</name>
    <message>
        <source>Stop</source>
        <translation>Остановить</translation>
    </message>
    <message>
        <source>Stop writing the texture to this picture</source>
        <translation>Больше не записывать текстуру в это изображение</translation>
    </message>
    <message>
        <source>Put the Original Back</source>
        <translation>Вернуть оригинал</translation>
    </message>
    <message>
        <source>Stop writing the texture to this picture, and put your own picture back</source>
        <translation>Больше не записывать текстуру в это изображение и вернуть ваше собственное</translation>
    </message>
</context>
<context>
    <name>velmora::TCommands</name>
    <message>
        <source>Any page</source>
        <translation>Любая страница</translation>
    </message>
</context>
<context>
    <name>velmora::TContrastLabel</name>
    <message>
        <source> ✗ below AA</source>
        <translation> ✗ ниже AA</translation>
    </message>
    <message>
        <source>Contrast of the text colour on the texture at its worst (WCAG 2.x): AA needs 4.5:1, AAA 7:1. Click for the nearest readable colour.</source>
        <translation>Наихудший контраст цвета текста на текстуре (WCAG 2.x): для AA нужно 4,5:1, для AAA — 7:1. Щёлкните, чтобы подобрать ближайший читаемый цвет.</translation>
    </message>
    <message>
        <source>Text contrast %1</source>
        <translation>Контраст текста %1</translation>
    </message>
</context>
<context>
    <name>velmora::TExportDialog</name>
    <message>
        <source>WebP (lossless)</source>
        <translation>WebP (без потерь)</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 байт</translation>
    </message>
    <message>
        <source> ✓ in budget</source>
        <translation> ✓ в пределах</translation>
    </message>
    <message>
        <source> ✓ smallest</source>
        <translation> ✓ наименьший</translation>
    </message>
    <message>
        <source>Export for the Web</source>
        <translation>Экспорт для веба</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Формат</translation>
    </message>
    <message>
        <source>File size</source>
        <translation>Размер файла</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Качество</translation>
    </message>
    <message>
        <source>Byte budget:</source>
        <translation>Не больше:</translation>
    </message>
    <message>
        <source> bytes</source>
        <translation> байт</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Сохранить…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>CSS:</source>
        <translation>CSS:</translation>
    </message>
    <message>
        <source>With the file inside:</source>
        <translation>С файлом внутри:</translation>
    </message>
    <message>
        <source>measuring…</source>
        <translation>измерение…</translation>
    </message>
    <message>
        <source>waiting for every size…</source>
        <translation>ожидание всех размеров…</translation>
    </message>
    <message>
        <source>smallest that fits: %1</source>
        <translation>наименьший подходящий: %1</translation>
    </message>
    <message>
        <source>none fits</source>
        <translation>ни один не подходит</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Copied the CSS rule</source>
        <translation>Правило CSS скопировано</translation>
    </message>
    <message>
        <source>Copied the CSS rule with the file inside</source>
        <translation>Правило CSS с файлом внутри скопировано</translation>
    </message>
    <message>
        <source>Save the light and dark pair</source>
        <translation>Сохранить светлую и тёмную пару</translation>
    </message>
    <message>
        <source>Making the dark and light pair...</source>
        <translation>Создание тёмной и светлой пары...</translation>
    </message>
</context>
<context>
    <name>velmora::TGallery</name>
    <message>
        <source>Favourite</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>Textures…</source>
        <translation>Текстуры…</translation>
    </message>
    <message>
        <source>Added to the favourites</source>
        <translation>Добавлено в избранное</translation>
    </message>
    <message>
        <source>Taken out of the favourites</source>
        <translation>Убрано из избранного</translation>
    </message>
</context>
<context>
    <name>velmora::TGalleryWindow</name>
    <message>
        <source>Copy Commands</source>
        <translation>Копировать команды</translation>
    </message>
    <message>
        <source>Textures</source>
        <translation>Текстуры</translation>
    </message>
    <message>
        <source>Favourites</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Недавние</translation>
    </message>
    <message>
        <source>Puts the velmora-render commands of the selected textures on the clipboard, one a line</source>
        <translation>Помещает в буфер обмена команды velmora-render выбранных текстур, по одной в строке</translation>
    </message>
    <message>
        <source>%1 × %2
%3, %4</source>
        <translation>%1 × %2
%3, %4</translation>
    </message>
    <message>
        <source>%1, dark</source>
        <translation>%1, тёмная</translation>
    </message>
</context>
<context>
    <name>velmora::TMainForm</name>
    <message>
        <source>Texture preview</source>
        <translation>Просмотр текстуры</translation>
    </message>
    <message>
        <source>Test page</source>
        <translation>Проверочная страница</translation>
    </message>
    <message>
        <source>Your page</source>
        <translation>Ваша страница</translation>
    </message>
    <message>
        <source>Makes a new texture from new random parameters</source>
        <translation>Создаёт новую текстуру с новыми случайными параметрами</translation>
    </message>
    <message>
        <source>Saves the texture as a BMP, JPEG or GIF file</source>
        <translation>Сохраняет текстуру в файл BMP, JPEG или GIF</translation>
    </message>
    <message>
        <source>Sets the texture&apos;s width and height</source>
        <translation>Задаёт ширину и высоту текстуры</translation>
    </message>
    <message>
        <source>Chooses the texture&apos;s colour</source>
        <translation>Выбирает цвет текстуры</translation>
    </message>
    <message>
        <source>Smooths the pattern while pressed</source>
        <translation>Сглаживает узор, пока кнопка нажата</translation>
    </message>
    <message>
        <source>Tiles the preview while pressed; otherwise the texture is centred</source>
        <translation>Заполняет просмотр плиткой, пока кнопка нажата; иначе текстура показана по центру</translation>
    </message>
    <message>
        <source>Shows the program&apos;s name and version</source>
        <translation>Показывает название и версию программы</translation>
    </message>
    <message>
        <source>Chooses the colour of the test page&apos;s text and links</source>
        <translation>Выбирает цвет текста и ссылок проверочной страницы</translation>
    </message>
    <message>
        <source>Opens an HTML page of your own here</source>
        <translation>Открывает здесь вашу собственную HTML-страницу</translation>
    </message>
    <message>
        <source>Chooses your page&apos;s background picture, which the texture then replaces</source>
        <translation>Выбирает фоновое изображение вашей страницы, которое затем заменит текстура</translation>
    </message>
    <message>
        <source>The texture&apos;s contrast, from %1 to %2</source>
        <translation>Контраст текстуры, от %1 до %2</translation>
    </message>
    <message>
        <source>Export for the Web…</source>
        <translation>Экспорт для веба…</translation>
    </message>
    <message>
        <source>Readable Text Color…</source>
        <translation>Читаемый цвет текста…</translation>
    </message>
    <message>
        <source>BMP 24 bit (*.bmp)|*.bmp|BMP 8 bit (*.bmp)|*.bmp|JPEG  (*.jpg; *.jpeg)|*.jpg; *.jpeg|GIF (*.gif)|*.gif|All Files (*.*)|*.*</source>
        <translation>BMP 24 бита (*.bmp)|*.bmp|BMP 8 бит (*.bmp)|*.bmp|JPEG  (*.jpg; *.jpeg)|*.jpg; *.jpeg|GIF (*.gif)|*.gif|Все файлы (*.*)|*.*</translation>
    </message>
    <message>
        <source>Generate Texture</source>
        <translation>Создание текстуры</translation>
    </message>
    <message>
        <source>Test Font Color </source>
        <translation>Проверка цвета текста</translation>
    </message>
    <message>
        <source>Test With Your HTML</source>
        <translation>Проверка на своей странице</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Контраст</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>Сглаживание</translation>
    </message>
    <message>
        <source>Tile</source>
        <translation>Плиткой</translation>
    </message>
    <message>
        <source>Font Color</source>
        <translation>Цвет текста</translation>
    </message>
    <message>
        <source>Open an HTML page of your own with Open HTML, or drop one here, to see the texture on it.</source>
        <translation>Откройте свою HTML-страницу кнопкой «Открыть HTML» или перетащите её сюда, чтобы увидеть на ней текстуру.</translation>
    </message>
    <message>
        <source>Open HTML</source>
        <translation>Открыть HTML</translation>
    </message>
    <message>
        <source>BMP 24 bit (*.bmp)|*.bmp|BMP 8 bit (*.bmp)|*.bmp|JPEG  (*.jpg; *.jpeg)|*.jpg; *.jpeg|GIF (*.gif)|*.gif|All Supported Files (*.bmp; *.jpg; *.jpeg; *.gif; *.png; *.webp)|*.bmp; *.jpg; *.jpeg; *.gif; *.png; *.webp</source>
        <translation>BMP 24 бита (*.bmp)|*.bmp|BMP 8 бит (*.bmp)|*.bmp|JPEG  (*.jpg; *.jpeg)|*.jpg; *.jpeg|GIF (*.gif)|*.gif|Все поддерживаемые файлы (*.bmp; *.jpg; *.jpeg; *.gif; *.png; *.webp)|*.bmp; *.jpg; *.jpeg; *.gif; *.png; *.webp</translation>
    </message>
    <message>
        <source>HTML (*.htm; *.html; *.shtml)|*.htm; *.html; *.shtml|All files (*.*)|*.*</source>
        <translation>HTML (*.htm; *.html; *.shtml)|*.htm; *.html; *.shtml|Все файлы (*.*)|*.*</translation>
    </message>
    <message>
        <source>Select Background</source>
        <translation>Выбрать фон</translation>
    </message>
    <message>
        <source>an unknown error</source>
        <translation>неизвестная ошибка</translation>
    </message>
    <message>
        <source>Generating the texture...</source>
        <translation>Создание текстуры...</translation>
    </message>
    <message>
        <source>Writing the texture...</source>
        <translation>Запись текстуры...</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Подтверждение</translation>
    </message>
    <message>
        <source>File exists. Overwrite?</source>
        <translation>Файл существует. Заменить?</translation>
    </message>
    <message>
        <source>Saving the texture...</source>
        <translation>Сохранение текстуры...</translation>
    </message>
    <message>
        <source>%1 is a link to %2, which does not exist: the texture is not written there</source>
        <translation>%1 — ссылка на несуществующий %2: текстура туда не записывается</translation>
    </message>
    <message>
        <source>%1 is a link to %2, outside the page&apos;s folder: the texture is not written there</source>
        <translation>%1 — ссылка на %2 за пределами папки страницы: текстура туда не записывается</translation>
    </message>
    <message>
        <source>Stopped keeping %1 up to date: %2</source>
        <translation>%1 больше не обновляется: %2</translation>
    </message>
    <message>
        <source>Keeping %1 up to date</source>
        <translation>Обновляется %1</translation>
    </message>
    <message>
        <source>; its original is in the Trash</source>
        <translation>; оригинал в корзине</translation>
    </message>
    <message>
        <source>; its original is kept as %1</source>
        <translation>; оригинал сохранён как %1</translation>
    </message>
    <message>
        <source>The text of your page, %1, reads at %2:1 where the texture is least kind to it.</source>
        <translation>Контраст текста вашей страницы, %1, там, где текстура ему меньше всего подходит, — %2:1.</translation>
    </message>
    <message>
        <source>No colour of its hue reaches AA (4.5:1) on every colour of this texture.</source>
        <translation>Ни один цвет того же оттенка не достигает AA (4,5:1) на всех цветах этой текстуры.</translation>
    </message>
    <message>
        <source>%1 keeps its hue and reaches %2:1 on every colour of the texture.</source>
        <translation>%1 того же оттенка достигает %2:1 на всех цветах текстуры.</translation>
    </message>
    <message>
        <source>Readable Text Color</source>
        <translation>Читаемый цвет текста</translation>
    </message>
    <message>
        <source>The text colour %1 already reads at %2:1 or better on every colour of the texture, which reaches AA (4.5:1).</source>
        <translation>Контраст цвета текста %1 уже не ниже %2:1 на всех цветах текстуры, то есть достигает AA (4,5:1).</translation>
    </message>
    <message>
        <source>No colour of the hue of %1 reaches AA (4.5:1) on every colour of this texture, however light or dark.</source>
        <translation>Ни один цвет оттенка %1, ни светлее, ни темнее, не достигает AA (4,5:1) на всех цветах этой текстуры.</translation>
    </message>
    <message>
        <source>The text colour %1 reads at %2:1 where the texture is least kind to it.

%3 keeps its hue and reaches %4:1 on every colour of the texture. Use it?</source>
        <translation>Контраст цвета текста %1 там, где текстура ему меньше всего подходит, — %2:1.

%3 того же оттенка достигает %4:1 на всех цветах текстуры. Использовать его?</translation>
    </message>
    <message>
        <source>Use %1</source>
        <translation>Использовать %1</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Следующая страница</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>Предыдущая страница</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Contrast: %1</source>
        <translation>Контраст: %1</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Меню</translation>
    </message>
    <message>
        <source>Menu (%1)</source>
        <translation>Меню (%1)</translation>
    </message>
    <message>
        <source>Reset to Defaults</source>
        <translation>Сбросить настройки</translation>
    </message>
    <message>
        <source>Recent Pages</source>
        <translation>Недавние страницы</translation>
    </message>
    <message>
        <source>Settings reset to their defaults</source>
        <translation>Настройки сброшены</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>Открыт файл %1</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Тёмная</translation>
    </message>
    <message>
        <source>Measuring the files for the web…</source>
        <translation>Измерение файлов для веба…</translation>
    </message>
</context>
<context>
    <name>velmora::TPageFolders</name>
    <message>
        <source>outside the page&apos;s folder</source>
        <translation>за пределами папки страницы</translation>
    </message>
    <message>
        <source>a link that leads outside the page&apos;s folder</source>
        <translation>ссылка, ведущая за пределы папки страницы</translation>
    </message>
</context>
<context>
    <name>velmora::TPageLine</name>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>velmora::TParametersForm</name>
    <message>
        <source>Texture Parameters</source>
        <translation>Параметры текстуры</translation>
    </message>
    <message>
        <source>&amp;Wave gain:</source>
        <translation>&amp;Усиление волны:</translation>
    </message>
    <message>
        <source>&amp;Ring frequency:</source>
        <translation>&amp;Частота колец:</translation>
    </message>
    <message>
        <source>The wave gain must be a number greater than zero, not &quot;%1&quot;</source>
        <translation>Усиление волны должно быть числом больше нуля, а не «%1»</translation>
    </message>
    <message>
        <source>The ring frequency must be a number greater than zero, not &quot;%1&quot;</source>
        <translation>Частота колец должна быть числом больше нуля, а не «%1»</translation>
    </message>
</context>
<context>
    <name>velmora::TPreviewProgress</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>velmora::TSizeForm</name>
    <message>
        <source>Width</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>In pixels, from %1 to %2</source>
        <translation>В пикселях, от %1 до %2</translation>
    </message>
    <message>
        <source>Texture Size</source>
        <translation>Размер текстуры</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Width   =</source>
        <translation>Ширина =</translation>
    </message>
    <message>
        <source>Height   =</source>
        <translation>Высота =</translation>
    </message>
</context>
<context>
    <name>velmora::TStatusLine</name>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Saved %1 (%2) in %3</source>
        <translation>Файл %1 (%2) сохранён в %3</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Тёмная</translation>
    </message>
    <message>
        <source>The dark twin of the texture is on show (Ctrl+Shift+D)</source>
        <translation>Показан тёмный двойник текстуры (Ctrl+Shift+D)</translation>
    </message>
</context>
<context>
    <name>velmora::TTextureCommands</name>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Copy Image</source>
        <translation>Копировать изображение</translation>
    </message>
    <message>
        <source>Copy Command</source>
        <translation>Копировать команду</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Texture Parameters…</source>
        <translation>Параметры текстуры…</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>Сохранить как…</translation>
    </message>
    <message>
        <source>Wave gain %1, ring frequency %2
%3 × %4 pixels</source>
        <translation>Усиление волны %1, частота колец %2
%3 × %4 пикселей</translation>
    </message>
    <message>
        <source>Undo: %1</source>
        <translation>Отменено: %1</translation>
    </message>
    <message>
        <source>Redo: %1</source>
        <translation>Повторено: %1</translation>
    </message>
    <message>
        <source>Copying the image…</source>
        <translation>Копирование изображения…</translation>
    </message>
    <message>
        <source>Copied the image (%1 × %2)</source>
        <translation>Изображение скопировано (%1 × %2)</translation>
    </message>
    <message>
        <source>Copied the command</source>
        <translation>Команда скопирована</translation>
    </message>
    <message>
        <source>Pasted %1</source>
        <translation>Вставлено: %1</translation>
    </message>
    <message>
        <source>Dropped %1</source>
        <translation>Перенесено: %1</translation>
    </message>
</context>
<context>
    <name>velmora::TWebBrowser</name>
    <message>
        <source>Stop Scripts</source>
        <translation>Остановить сценарии</translation>
    </message>
    <message>
        <source>Cannot open %1: %2.</source>
        <translation>Не удаётся открыть %1: %2.</translation>
    </message>
    <message>
        <source>it is not a file you may read</source>
        <translation>у вас нет права читать этот файл</translation>
    </message>
    <message>
        <source>there is no such file</source>
        <translation>такого файла нет</translation>
    </message>
    <message>
        <source>Refused %1</source>
        <translation>Отклонено: %1</translation>
    </message>
    <message>
        <source>Refused the page&apos;s download of %1</source>
        <translation>Отклонена загрузка страницей файла %1</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> и ещё %1</translation>
    </message>
    <message>
        <source>Allow %1</source>
        <translation>Разрешить %1</translation>
    </message>
    <message>
        <source>Refused %1%2: %3</source>
        <translation>Отклонён доступ к %1%2: %3</translation>
    </message>
    <message>
        <source>The page says: %1</source>
        <translation>Страница сообщает: %1</translation>
    </message>
    <message>
        <source>The page kept opening message boxes: its scripts are stopped.</source>
        <translation>Страница открывала окно за окном: её сценарии остановлены.</translation>
    </message>
    <message>
        <source>Run Scripts</source>
        <translation>Запустить сценарии</translation>
    </message>
    <message>
        <source>The page leads to %1, outside its files.</source>
        <translation>Страница ведёт на %1, за пределы своих файлов.</translation>
    </message>
    <message>
        <source>Open in Your Browser</source>
        <translation>Открыть в браузере</translation>
    </message>
    <message>
        <source>The page stopped: it failed or ran out of memory.</source>
        <translation>Страница остановилась: произошёл сбой или кончилась память.</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Перезагрузить</translation>
    </message>
    <message>
        <source>The page is not responding.</source>
        <translation>Страница не отвечает.</translation>
    </message>
</context>
<context>
    <name>velmora::TWebPage</name>
    <message>
        <source>notifications</source>
        <translation>уведомлениям</translation>
    </message>
    <message>
        <source>your location</source>
        <translation>вашему местоположению</translation>
    </message>
    <message>
        <source>the microphone</source>
        <translation>микрофону</translation>
    </message>
    <message>
        <source>the camera</source>
        <translation>камере</translation>
    </message>
    <message>
        <source>the camera and microphone</source>
        <translation>камере и микрофону</translation>
    </message>
    <message>
        <source>the mouse pointer</source>
        <translation>указателю мыши</translation>
    </message>
    <message>
        <source>your screen</source>
        <translation>вашему экрану</translation>
    </message>
    <message>
        <source>a permission</source>
        <translation>разрешению</translation>
    </message>
    <message>
        <source>the page&apos;s request for %1</source>
        <translation>запрос страницы на доступ к %1</translation>
    </message>
    <message>
        <source>the page&apos;s access to your files</source>
        <translation>доступ страницы к вашим файлам</translation>
    </message>
    <message>
        <source>the page&apos;s move to %1: links open when you click them</source>
        <translation>переход страницы на %1: ссылки открываются по щелчку</translation>
    </message>
    <message>
        <source>the page&apos;s move to a %1: address</source>
        <translation>переход страницы на адрес %1:</translation>
    </message>
    <message>
        <source>the page&apos;s file chooser</source>
        <translation>выбор файлов страницей</translation>
    </message>
</context>
</TS>
