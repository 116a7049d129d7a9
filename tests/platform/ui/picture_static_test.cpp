// Pictures recorded through a device context and shown by a picture static, which keeps a copy.
#include <gtest/gtest.h>

#include "ui/detail/window_classes.h"
#include "ui/gdi.h"
#include "ui/headless_dialog.h"
#include "ui/window_system.h"

TEST(PictureStatic, RecordsLinesAndTextsWithTheSelectedPenAndKeepsACopy)
{
    const RECT frame{0, 0, 100, 50};
    EXPECT_EQ(CreateEnhMetaFileA(nullptr, "picture.emf", &frame, nullptr), nullptr);  // no files
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    ASSERT_TRUE(dc);
    HPEN dashed = CreatePen(PS_DASH, 2, RGB(200, 10, 20));
    HGDIOBJ stock = SelectObject(dc, dashed);
    ASSERT_TRUE(stock);
    EXPECT_FALSE(DeleteObject(stock));  // the context's own pen
    MoveToEx(dc, 1, 2, nullptr);
    LineTo(dc, 30, 40);
    LineTo(dc, 60, 10);
    EXPECT_EQ(SelectObject(dc, stock), dashed);
    POINT before;
    MoveToEx(dc, 5, 5, &before);
    EXPECT_EQ((std::pair{before.x, before.y}), (std::pair{60, 10}));
    LineTo(dc, 6, 6);
    SetTextColor(dc, RGB(1, 2, 3));
    TextOutA(dc, 10, 20, "Ось X", -1);
    EXPECT_TRUE(DeleteObject(dashed));
    HENHMETAFILE picture = CloseEnhMetaFile(dc);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->records.size(), 4u);
    EXPECT_EQ(picture->frame, frame);
    const OzkMetafileRecord& second = picture->records[1];
    EXPECT_EQ((std::tuple{second.from.x, second.from.y, second.to.x, second.to.y}), (std::tuple{30, 40, 60, 10}));
    EXPECT_EQ((std::tuple{second.pen.style, second.pen.width, second.pen.color}), (std::tuple{PS_DASH, 2, RGB(200, 10, 20)}));
    EXPECT_EQ(picture->records[2].pen.style, PS_SOLID);
    EXPECT_EQ(picture->records[3].text, "Ось X");
    EXPECT_EQ(picture->records[3].textColor, RGB(1, 2, 3));

    HWND dialog = CreateWindowExA(0, WC_DIALOG, "", WS_POPUP, 0, 0, 200, 100, nullptr, 0, nullptr, nullptr);
    HWND shown = CreateWindowExA(0, WC_STATIC, "", WS_CHILD | SS_ENHMETAFILE, 0, 0, 100, 50, dialog, 5, nullptr, nullptr);
    HWND label = CreateWindowExA(0, WC_STATIC, "", WS_CHILD, 0, 0, 100, 50, dialog, 6, nullptr, nullptr);
    SendMessage(shown, STM_SETIMAGE, IMAGE_ENHMETAFILE, reinterpret_cast<LPARAM>(picture));
    SendMessage(label, STM_SETIMAGE, IMAGE_ENHMETAFILE, reinterpret_cast<LPARAM>(picture));
    DeleteEnhMetaFile(picture);
    ASSERT_TRUE(shown->picture);
    EXPECT_EQ(shown->picture->records.size(), 4u);
    EXPECT_FALSE(label->picture);  // a label shows no picture
    EXPECT_EQ(ozkControlKind(shown), "picture");
    SendMessage(shown, STM_SETIMAGE, IMAGE_ENHMETAFILE, 0);
    EXPECT_FALSE(shown->picture);
    DestroyWindow(dialog);
}
