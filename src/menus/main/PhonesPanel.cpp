/*
 * Builds the phone-joining card and keeps it in step with the phone server. Make lays out the
 * whole tree once, and from then on Refresh compares the server's address with _shownAddress and
 * redraws only on a change. Update runs that check every frame and also moves the holder when the
 * window switches between landscape and portrait.
 */
#include "menus/main/PhonesPanel.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "framework/phones/QrCode.h"
#include "party/controls/PhoneSeats.h"
#include "shared/ui/UiStyle.h"

using namespace engine::ui;
using engine::Transform;
namespace phones = org::quorvel::framework::phones;

namespace {

// Scanners want a light border four modules wide around the code.
constexpr int QUIET_MODULES = 4;

// Paints one pixel per module, dark on white, so the picture stays tiny and is scaled up by the
// RawImage. A 21-module code gives a side of 21 + 2 * 4 = 29 pixels, with module (0, 0) at pixel
// (4, 4).
engine::ImageData QrPicture(const phones::QrCode& code) {
    const int side = code.size + 2 * QUIET_MODULES;
    engine::ImageData image(side, side, engine::Color32(255, 255, 255, 255));
    for (int y = 0; y < code.size; ++y)
        for (int x = 0; x < code.size; ++x)
            if (code.Dark(x, y)) image.SetPixel(x + QUIET_MODULES, y + QUIET_MODULES, engine::Color32(20, 14, 46, 255));
    return image;
}

}  // namespace

PhonesPanel* PhonesPanel::Make(engine::Transform* root) {
    // The holder stays active to watch for phones; its card shows only while they are on.
    RectTransform* holder = uistyle::MakeRect("Phones", root, {0, 0.5f}, {210, -40}, {300, 380});
    auto* panel = holder->gameObject()->AddComponent<PhonesPanel>();
    panel->_holder = holder;
    Image* card = uistyle::MakePanel("PhonesPanel", holder, uistyle::WHITE, {0.5f, 0.5f}, {0, 0}, {300, 380});
    card->setCornerRoundness(0.08f);
    panel->_card = card->gameObject();
    // The labels and the code go under the panel's "Face" child when it has one, otherwise
    // straight under the card.
    Transform* face = card->transform()->Find("Face");
    Transform* body = face ? face : card->transform();
    Text* title = uistyle::MakeLabel("Title", body, "strPhonesJoin", 28, uistyle::TEXT_DARK);
    title->rectTransform()->SetAnchors({0, 1}, {1, 1});
    title->rectTransform()->setPivot({0.5f, 1});
    // With anchors stretched across the parent, a negative width is a margin: on a body 300 wide
    // the title gets 272.
    title->rectTransform()->setSizeDelta({-28, 50});
    title->rectTransform()->setAnchoredPosition({0, -10});
    title->setResizeTextForBestFit(true);
    title->resizeTextMinSize = 16;
    title->resizeTextMaxSize = 28;
    RectTransform* qr = uistyle::MakeRect("Qr", body, {0.5f, 0.5f}, {0, 0}, {256, 256});
    panel->_qrImage = qr->gameObject()->AddComponent<RawImage>();
    panel->_qrImage->raycastTarget = false;
    Text* address = uistyle::MakeLabel("Address", body, "", 22, uistyle::TEXT_DARK, TextAnchor::MiddleCenter, false, false);
    address->rectTransform()->SetAnchors({0, 0}, {1, 0});
    address->rectTransform()->setPivot({0.5f, 0});
    address->rectTransform()->setSizeDelta({-16, 50});
    address->rectTransform()->setAnchoredPosition({0, 8});
    address->setResizeTextForBestFit(true);
    address->resizeTextMinSize = 14;
    address->resizeTextMaxSize = 22;
    panel->_addressText = address;
    // Refresh returns early while the address is still empty, so the card has to start hidden
    // here.
    card->gameObject()->SetActive(false);
    return panel;
}

void PhonesPanel::OnEnable() { Refresh(); }

// The settings switch may turn phones on or off while the menu is up, and the window may turn.
void PhonesPanel::Update() {
    Refresh();
    const bool portrait = engine::Screen::height() > engine::Screen::width();
    // _portrait starts false, matching the landscape placement given in Make, so a landscape
    // window needs no move. A square window counts as landscape.
    if (!_holder || portrait == _portrait) return;
    _portrait = portrait;
    // Landscape: beside the big buttons; portrait: under them, above the bottom row.
    const engine::Vector2 anchor = portrait ? engine::Vector2{0.5f, 0.0f} : engine::Vector2{0.0f, 0.5f};
    // The position is measured from the anchors, so both must change together.
    _holder->SetAnchors(anchor, anchor);
    _holder->setAnchoredPosition(portrait ? engine::Vector2{0, 470} : engine::Vector2{210, -40});
}

// No PhoneSeats instance counts as an empty address, which hides the card and clears its contents.
void PhonesPanel::Refresh() {
    PhoneSeats* phones = PhoneSeats::Instance();
    const std::string address = phones ? phones->Server().Address() : std::string();
    // This runs every frame; without the early return the code would be encoded and a texture
    // built each time.
    if (address == _shownAddress) return;
    _shownAddress = address;
    if (_card) _card->SetActive(!address.empty());
    if (address.empty()) {
        if (_qrImage) _qrImage->setTexture(nullptr);
        if (_addressText) _addressText->setText("");
        return;
    }
    const phones::QrCode code = phones::EncodeQr(address);
    if (_qrImage && code.size > 0) {
        engine::TextureOptions options;
        options.filter = engine::FilterMode::Point;  // crisp modules at any size
        _texture = engine::Texture2D::FromImage(QrPicture(code), options);
        _qrImage->setTexture(_texture);
    }
    // The address without its scheme reads better; browsers add it back.
    if (_addressText) _addressText->setText(address.substr(address.find("//") + 2));
}
