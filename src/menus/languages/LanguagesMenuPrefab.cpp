/*
 * Builds the language menu and its cell as code-made templates. The cell template is used twice:
 * one instance stands in the list to set the grid's origin, and a second prefab is kept for
 * LanguagesMenu to build the real cells from. The list starts empty in height and grows as they
 * are added.
 */
#include "menus/languages/LanguagesMenuPrefab.h"

#include "menus/core/MenuStyle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "framework/sound/ClickSounds.h"
#include "menus/languages/LanguageCell.h"
#include "menus/languages/LanguagesMenu.h"
#include "menus/settings/SettingsMenuPrefab.h"

using namespace engine::ui;
using engine::Transform;
using engine::Vector2;

namespace languagesmenu {

namespace {
// These sizes work together with LanguagesMenu::ROW_STEP: columns at -230 and 230 leave 20 between
// 440-wide cells and 40 at each side of the window, and rows 125 apart leave 15 between 110-high
// cells.
constexpr Vector2 CELL_SIZE{440, 110};
constexpr Vector2 FIRST_CELL{-230, -70};
constexpr float WINDOW_WIDTH = 980;
}  // namespace

// Builds a cell whose tap area is the outer panel while its colour sits on the face, so
// LanguageCell::SetSelected recolours the face and leaves the edge alone.
engine::Prefab LanguageCellPrefab() {
    return engine::Prefab("LanguageCell", [](Transform* parent) {
        // The lower edge stays one deep violet under either face colour.
        Image* bg = uistyle::MakePanel("LanguageCell", parent, {0.26f, 0.17f, 0.52f, 1}, {0.5f, 1}, {0, 0}, CELL_SIZE, 8.0f);
        auto* button = bg->gameObject()->AddComponent<Button>();
        Transform* face = bg->transform()->Find("Face");
        auto* faceImage = face->gameObject()->GetComponent<Image>();
        // The button and the cell share the face image: one for its press look, the other for the
        // selected colour.
        button->targetGraphic = faceImage;
        button->pressedScale = 0.95f;
        bg->gameObject()->AddComponent<org::quorvel::framework::services::SoundUIClickItem>();
        auto* cell = bg->gameObject()->AddComponent<LanguageCell>();
        cell->_bgImage = faceImage;
        cell->_activeColor = uistyle::ORANGE;
        cell->_passiveColor = uistyle::PURPLE;
        Text* title = uistyle::MakeLabel("TitleTxt", face, "", 44, uistyle::WHITE, TextAnchor::MiddleLeft, true, false);
        title->rectTransform()->setOffsetMin({36, 0});
        // The right margin of 90 keeps the name off the mark, which covers 23 to 81 from that
        // edge.
        title->rectTransform()->setOffsetMax({-90, 0});
        // Long language names shrink from 44 down to 24 to fit the space left.
        title->setResizeTextForBestFit(true);
        title->resizeTextMinSize = 24;
        title->resizeTextMaxSize = 44;
        cell->_titleTxt = title;
        // A white disc with a tick, at the right end, while selected.
        Image* mark = UIFactory::CreateImage("SelectedImage", face, uistyle::WHITE);
        mark->rectTransform()->SetAnchors({1, 0.5f}, {1, 0.5f});
        mark->rectTransform()->setSizeDelta({58, 58});
        mark->rectTransform()->setAnchoredPosition({-52, 0});
        mark->setCornerRoundness(0.5f);
        mark->raycastTarget = false;
        Text* tick = uistyle::MakeLabel("Tick", mark->transform(), "", 40, uistyle::ORANGE, TextAnchor::MiddleCenter, true, false);
        tick->setText("\u2713");
        // The tick is a child of the disc, so switching this one object shows or hides both.
        cell->_selectedImage = mark->gameObject();
        return bg->gameObject();
    });
}

MenuTemplate LanguagesMenuPrefab() {
    return uistyle::MenuPrefab<LanguagesMenu>("LanguagesMenu", [](LanguagesMenu* m, Transform* root) {
        m->_closeBtn = settingsmenu::MakeBackButton(root);
        settingsmenu::MakeTitle(root, "strLanguage");

        RectTransform* window = uistyle::MakeRect("ScrollLanguages", root, {0.5f, 0.5f}, {0, -60}, {WINDOW_WIDTH, 780});
        auto* hit = window->gameObject()->AddComponent<Image>();  // drags between cells scroll too
        hit->setColor({0, 0, 0, 0});
        // Cells scrolled past the window's edges are clipped here.
        window->gameObject()->AddComponent<RectMask2D>();
        auto* scroll = window->gameObject()->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Elastic;
        RectTransform* content = uistyle::MakeRect("Content", window, {0.5f, 1}, {0, 0}, {WINDOW_WIDTH, 0});
        // With the pivot on the top edge, the height that BuildCells sets extends downwards and
        // the first row stays in place.
        content->setPivot({0.5f, 1});
        scroll->content = content;
        m->_scrollRect = scroll;

        // The template stands inside the content because BuildCells gives new cells the same
        // parent and measures from its position.
        engine::GameObject* first = LanguageCellPrefab().Instantiate(content);
        first->setName("CellTemplate");
        static_cast<RectTransform*>(first->transform())->setAnchoredPosition(FIRST_CELL);
        m->_cellPrefab = first->GetComponent<LanguageCell>();
        m->_cellBuilder = LanguageCellPrefab();

        Text* loading = uistyle::MakeLabel("LoaderIndicator", root, "strLoading", 40, {1, 1, 1, 0.7f});
        loading->rectTransform()->SetAnchors({0.5f, 0}, {0.5f, 0});
        loading->rectTransform()->setSizeDelta({600, 80});
        loading->rectTransform()->setAnchoredPosition({0, 70});
        // The label shows from the start, and LanguagesMenu::ShowComplete hides it.
        m->_loaderIndicator = loading->gameObject();
    });
}

}  // namespace languagesmenu
