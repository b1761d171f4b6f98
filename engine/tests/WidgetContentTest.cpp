/*
 * Checks how widgets choose their content size: from measured text, from their picture, or from a
 * size set by code. The fixture writes header-only pictures with different dimensions, so a
 * reported size tells which picture it came from. Most checks read sizes straight from the widget,
 * and two also tap through the scene to show that a button without a picture and a text field take
 * touches.
 */
#include "engine/tests/UiSceneTest.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TrueTypeLabel.h"

#include <cmath>

namespace {

using engine::Size;
using engine::Vec2;

class WidgetContentTest : public UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        write("image/button/ok.png", pngHeader(120, 48));
        write("image/button/ok_down.png", pngHeader(118, 46));
        write("image/head.jpg", jpegHeader(64, 80));
    }
};

TEST_F(WidgetContentTest, TextSizesFollowTheMetrics) {
    engine::ui::Text* t = engine::ui::Text::create("back", "", 20);
    EXPECT_EQ(t->contentSize(), Size(40, 25));
    t->setString("\xe5\x85\xb5\xe5\x8a\x9b 10");  // 2 CJK + space + 2 digits
    // Five code points at half of size 20 give 5 * 10 = 50; at size 48 they give 5 * 24 = 120.
    EXPECT_EQ(t->contentSize(), Size(50, 25));
    t->setFontSize(48);
    EXPECT_EQ(t->contentSize(), Size(120, 60));
    t->setAutoSize(false);
    t->setContentSize(Size(60, 100));
    EXPECT_EQ(t->contentSize(), Size(60, 100));
    // At 24 per code point a width of 60 holds two, so the text breaks at the space into two
    // lines. The fixed height of 100 does not depend on that.
    EXPECT_EQ(t->lines().size(), 2u);
    t->setString("changed");
    EXPECT_EQ(t->contentSize(), Size(60, 100));  // fixed size stays

    engine::ui::BitmapText* gold = engine::ui::BitmapText::create("1200", "font/YaHeiFont.fnt");
    gold->setScale(0.75f);
    // The scale stays out of the content size; the width on screen is 40 * 0.75 = 30, as the next
    // check works out.
    EXPECT_EQ(gold->contentSize(), Size(40, 25));
    EXPECT_FLOAT_EQ(gold->contentSize().width * gold->scaleX(), 30.f);

    engine::ui::TrueTypeLabel* label =
        engine::ui::TrueTypeLabel::create("aa bb cc dd", "font/ZURCHBCI.TTF", 18, 60);
    label->setAnchorPoint(Vec2(0, 1));
    // At size 18 a code point is 9 wide, so "aa bb" takes 45 and adding " cc" would take 72. The
    // label still reports its fixed width of 60, not the 45 in use.
    EXPECT_EQ(label->contentSize(), Size(60, 2 * 22.5f));
    EXPECT_EQ(label->lines(), (std::vector<std::string>{"aa bb", "cc dd"}));
    label->setFixedWidth(0);
    // Width 0 turns wrapping off: eleven code points on one line give 11 * 9 = 99.
    EXPECT_EQ(label->contentSize(), Size(99, 22.5f));
}

TEST_F(WidgetContentTest, ButtonsKeepTheirPictureSizeOrTheGivenSize) {
    engine::ui::Button* b =
        engine::ui::Button::create("image/button/ok.png", "image/button/ok_down.png");
    EXPECT_EQ(b->contentSize(), Size(120, 48));
    EXPECT_EQ(b->shownTexture(), b->normalTexture());
    b->setHighlighted(true);
    EXPECT_EQ(b->shownTexture(), b->pressedTexture());
    b->setHighlighted(false);
    b->loadTextureNormal("image/button/ok_down.png");  // reloaded icon
    // Loading a new normal picture sizes the button anew, here to the smaller picture.
    EXPECT_EQ(b->contentSize(), Size(118, 46));
    b->setEnabled(false);
    EXPECT_EQ(b->shownTexture(), b->normalTexture());  // no disabled picture

    engine::ui::Button* area = engine::ui::Button::create();
    area->setName("btnTouch");
    area->setContentSize(Size(300, 90));
    area->setAnchorPoint(Vec2(0, 0));
    scene->addChild(area, 1000);
    EXPECT_EQ(area->contentSize(), Size(300, 90));
    EXPECT_TRUE(area->isTouchEnabled());
    // With position and anchor at the origin the button covers 300 x 90 from there, so this tap is
    // just inside its far corner.
    EXPECT_TRUE(engine::testkit::tapAt(Vec2(299, 89)));

    engine::ui::Button* broken = engine::ui::Button::create("image/button/none.png");
    broken->setContentSize(Size(50, 20));
    EXPECT_EQ(broken->contentSize(), Size(50, 20));  // the missing picture gives no size
    broken->setTitleText("back");
    EXPECT_EQ(broken->titleText(), "back");
}

TEST_F(WidgetContentTest, ImageViewAdaptsOrKeepsItsSizeAndReportsThePicture) {
    engine::ui::ImageView* v = engine::ui::ImageView::create("image/head.jpg");
    EXPECT_EQ(v->contentSize(), Size(64, 80));
    // From here the set size rules and the picture is no longer followed, though pictureSize()
    // goes on reporting it.
    v->setAdaptToContent(false);
    v->setContentSize(Size(64, 64));
    EXPECT_EQ(v->contentSize(), Size(64, 64));
    EXPECT_EQ(v->pictureSize(), Size(64, 80));
    v->setAdaptToContent(true);
    EXPECT_EQ(v->contentSize(), Size(64, 80));
    // The size set by code is remembered while the picture decides the content size.
    EXPECT_EQ(v->widgetSize(), Size(64, 64));

    engine::ui::ImageView* root = engine::ui::ImageView::create();
    root->setContentSize(Size(4480, 1310));
    EXPECT_EQ(root->contentSize(), Size(4480, 1310));  // sized with no picture
    EXPECT_EQ(root->texture(), nullptr);

    engine::ui::ImageView* missing = engine::ui::ImageView::create("image/none.png");
    EXPECT_EQ(missing->contentSize(), Size(0, 0));
    EXPECT_EQ(missing->pictureSize(), Size(0, 0));
    EXPECT_TRUE(engine::LogCapture::contains("texture: cannot open picture \"image/none.png\""));
}

TEST_F(WidgetContentTest, LoadingBarPercentAndWidth) {
    engine::ui::LoadingBar* bar = engine::ui::LoadingBar::create("image/button/ok.png", 30.f);
    EXPECT_EQ(bar->contentSize(), Size(120, 48));
    EXPECT_FLOAT_EQ(bar->percent(), 30.f);
    // Changes the width alone; the height stays that of the picture.
    bar->setWidth(200);
    EXPECT_EQ(bar->contentSize(), Size(200, 48));
    // Pairs of input and expected percent: values are clamped to 0 to 100. NaN fails every ordered
    // comparison, so a plain clamp would let it through, and it has to end up as 0.
    const float cases[][2] = {{55.5f, 55.5f}, {-1, 0}, {101, 100}, {NAN, 0}};
    for (const auto& c : cases) {
        bar->setPercent(c[0]);
        EXPECT_FLOAT_EQ(bar->percent(), c[1]) << c[0];
    }
}

TEST_F(WidgetContentTest, TextFieldIsSetByCodeOnly) {
    engine::ui::TextField* f = engine::ui::TextField::create();
    f->setContentSize(Size(200, 40));
    scene->addChild(f);
    f->setString("user");
    f->setMaxLength(-4);
    // A negative limit is stored as 0.
    EXPECT_EQ(f->maxLength(), 0);
    // The field takes the touch, but tapping it must leave the text as the code set it.
    EXPECT_TRUE(engine::testkit::tapAt(Vec2(10, 10)));
    EXPECT_EQ(f->getString(), "user");
    f->setString("");
    EXPECT_EQ(f->getString(), "");
}

}  // namespace
