// Best fit keeps words whole: a word longer than the width shrinks the text before it is split.
#include "UiFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

namespace uitest {

class TextBestFitTest : public UiTest {};

TEST_F(TextBestFitTest, ShrinksALongWordRatherThanSplittingIt) {
    Text* t = UIFactory::CreateText("Title", root(), "Messerwurf", 34);
    t->rectTransform()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t->rectTransform()->setSizeDelta({2000, 80});
    const float word = t->preferredWidth();
    t->rectTransform()->setSizeDelta({word * 0.8f, 80});
    t->setResizeTextForBestFit(true);
    t->resizeTextMinSize = 10;
    t->resizeTextMaxSize = 34;
    EXPECT_EQ(t->lineCount(), 1);
    EXPECT_LT(t->appliedFontSize(), 34);
    // Two words still wrap at the space at a larger size.
    t->setText("Farb merken");
    EXPECT_EQ(t->lineCount(), 2);
    EXPECT_EQ(t->appliedFontSize(), 34);
    // When even the smallest size cannot hold the word, it is split as before.
    t->rectTransform()->setSizeDelta({20, 400});
    t->setText("Messerwurf");
    EXPECT_GT(t->lineCount(), 1);
}

}  // namespace uitest
