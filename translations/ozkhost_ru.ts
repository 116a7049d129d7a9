<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>OzkCommandLine</name>
    <message>
        <location filename="../apps/ozkhost/gui/command_line.cpp" line="31"/>
        <source>Type a command, a LISP expression or an answer; Esc cancels</source>
        <translation>Введите команду, выражение LISP или ответ; Esc — отмена</translation>
    </message>
</context>
<context>
    <name>OzkLayersPanel</name>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="47"/>
        <source>Layer</source>
        <translation>Слой</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="47"/>
        <source>On</source>
        <translation>Вкл</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="47"/>
        <source>Frozen</source>
        <translation>Замор.</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="47"/>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="99"/>
        <source>Locked</source>
        <translation>Блок.</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="47"/>
        <source>Colour</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="54"/>
        <source>The drawing&apos;s layers: a change is a -LAYER command, which U takes back</source>
        <translation>Слои чертежа: каждое изменение — команда -LAYER, её отменяет U</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="94"/>
        <source>The current layer</source>
        <translation>Текущий слой</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="97"/>
        <source>Shown (on) or not (off)</source>
        <translation>Показан (вкл) или нет (откл)</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="98"/>
        <source>Frozen: not shown, not converted</source>
        <translation>Заморожен: не показан и не преобразуется</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="103"/>
        <source>Double-click to choose the colour number</source>
        <translation>Двойной щелчок — выбрать номер цвета</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="142"/>
        <source>Layer colour</source>
        <translation>Цвет слоя</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="142"/>
        <source>Colour number of %1 (1-255):</source>
        <translation>Номер цвета слоя %1 (1-255):</translation>
    </message>
</context>
<context>
    <name>OzkMainWindow</name>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="78"/>
        <source>Command line</source>
        <translation>Командная строка</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="86"/>
        <source>Layers</source>
        <translation>Слои</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="117"/>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="118"/>
        <source>&amp;New</source>
        <translation>&amp;Новый</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="119"/>
        <source>&amp;Open...</source>
        <translation>&amp;Открыть...</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="120"/>
        <source>Open &amp;Recent</source>
        <translation>&amp;Последние</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="121"/>
        <source>&amp;Save</source>
        <translation>&amp;Сохранить</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="122"/>
        <source>Save &amp;As...</source>
        <translation>Сохранить &amp;как...</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="123"/>
        <source>Export &amp;PDF...</source>
        <translation>Экспорт в &amp;PDF...</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="124"/>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="126"/>
        <source>&amp;Quit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="127"/>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="128"/>
        <source>&amp;Undo</source>
        <translation>&amp;Отменить</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="129"/>
        <source>&amp;Redo</source>
        <translation>&amp;Вернуть</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="135"/>
        <source>&amp;View</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="138"/>
        <source>Zoom &amp;Extents</source>
        <translation>Показать &amp;всё</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="139"/>
        <source>Zoom &amp;Previous</source>
        <translation>&amp;Предыдущий вид</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="141"/>
        <source>&amp;Light Background</source>
        <translation>&amp;Светлый фон</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="149"/>
        <source>Show Line&amp;weights</source>
        <translation>Показать &amp;веса линий</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="163"/>
        <source>A command is running: finish it or press Esc first.</source>
        <translation>Выполняется команда: завершите её или нажмите Esc.</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="178"/>
        <source>Open drawing</source>
        <translation>Открыть чертёж</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="178"/>
        <source>DXF drawings (*.dxf);;All files (*)</source>
        <translation>Чертежи DXF (*.dxf);;Все файлы (*)</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="193"/>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="198"/>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="214"/>
        <source>DXF %1 (*.dxf)</source>
        <translation>DXF %1 (*.dxf)</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="201"/>
        <source>Save drawing as</source>
        <translation>Сохранить чертёж как</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="236"/>
        <source>Save changes to %1?</source>
        <translation>Сохранить изменения в %1?</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="239"/>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="240"/>
        <source>Don&apos;t save</source>
        <translation>Не сохранять</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="241"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="294"/>
        <source>Export PDF</source>
        <translation>Экспорт в PDF</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="294"/>
        <source>PDF files (*.pdf)</source>
        <translation>Файлы PDF (*.pdf)</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="334"/>
        <source>%1 (read-only)</source>
        <translation>%1 (только чтение)</translation>
    </message>
</context>
</TS>
