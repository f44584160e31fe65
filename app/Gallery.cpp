/*
 * Builds one screen that shows drawing features of the UI in captioned cells, three to a row, with
 * a panel of sample sentences below. The scene is registered as a builder function, which makes
 * the canvas and two generated sprites and then fills the cells through a running index; that
 * index also decides where the language panel starts. The helpers stack: Node makes a placed
 * object, Box and Label put an image or a text on one, and Cell lays out a panel and returns its
 * content area, which serves as parent for the widgets.
 */
#include "app/Gallery.h"

#include <memory>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace qb {

const std::vector<LanguageSample>& GalleryLanguageSamples() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const std::vector<LanguageSample> samples = {
        {"en", "The quick brown fox jumps over the lazy dog."},
        {"id", "Bu Yuli membawa ketupat dan sayur ke pasar pagi."},
        {"de", "Zwölf Boxkämpfer jagen Viktor quer über den großen Deich."},
        {"fr", "Où est le garçon ? Il goûte une crème brûlée à l'hôtel."},
        {"it", "Perché il caffè è già pronto? Lui dormirà più a lungo."},
        {"es", "¿Cuántos años tiene el pingüino? ¡El niño está feliz!"},
        {"pt", "Não há maçã no coração do avô; ele está à espera."},
        {"ru", "Съешь же ещё этих мягких французских булок, да выпей чаю."},
        {"tr", "Pijamalı hasta yağız şoföre çabucak güvendi."},
        {"uk", "Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!"},
        {"pl", "Pchnąć w tę łódź jeża lub ośm skrzyń fig."},
        {"nl", "Ik eet één ijsje na de reünie in het café."},
        {"sv", "Flygande bäckasiner söka hwila på mjuka tuvor."},
    };
    return samples;
}

namespace {

constexpr Color kBackground = Color::Hex(0x1B2130);
constexpr Color kCell = Color::Hex(0x2A3346);
constexpr Color kWell = Color::Hex(0x151A26);
constexpr Color kLabel = Color::Hex(0xA9B7CC);
// Three cells with two gaps and two margins fill the reference width: 3 * 330 + 2 * 20 + 2 * 25 =
// 1080. The first row starts kTop below the top edge, which leaves room for the title.
constexpr float kCellW = 330, kCellH = 200, kGap = 20, kMargin = 25, kTop = 110;

GameObject* Node(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
    auto* g = GameObject::Create(name, parent);
    g->transform()->SetPos(pos.x, pos.y).SetSize(size.x, size.y);
    return g;
}

Image* Box(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, Color c) {
    auto* img = Node(name, parent, pos, size)->AddComponent<Image>();
    img->color = c;
    // Plain boxes stay out of hit tests so that they cannot take a tap meant for something else;
    // the button and the toggle turn this back on for themselves.
    img->raycastTarget = false;
    return img;
}

Text* Label(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const std::string& text, int fontSize,
            Color c = Color::White(), TextAnchor align = TextAnchor::MiddleCenter,
            const std::string& font = "NotoSans-Bold") {
    auto* t = Node(name, parent, pos, size)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = c;
    t->alignment = align;
    t->font = font;
    return t;
}

// Paints a sprite by calling pixel(x, y) for each pixel, with y = 0 at the bottom, while rows are
// stored from the top: in a 48-high image the first stored row asks for y = 47.
template <class F>
SpritePtr MakeSprite(const std::string& name, int w, int h, F pixel) {
    auto img = std::make_shared<PixelImage>();
    img->width = w;
    img->height = h;
    img->rgba.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = pixel(x, h - 1 - y);  // y counted from the bottom, like sprite rects
            uint8_t* p = &img->rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // Clamping first keeps the cast within a byte, and the added 0.5 rounds: 0.5 gives
            // 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
            p[0] = uint8_t(Clamp01(c.r) * 255 + 0.5f);
            p[1] = uint8_t(Clamp01(c.g) * 255 + 0.5f);
            p[2] = uint8_t(Clamp01(c.b) * 255 + 0.5f);
            p[3] = uint8_t(Clamp01(c.a) * 255 + 0.5f);
        }
    img->id = PixelImage::NextId();
    return Sprite::FromImage(name, img);
}

// A UI picture from the data folder when it is there (quietly nothing otherwise).
SpritePtr OptionalArt(const std::string& name) {
    auto* assets = Engine::Get().services().assets;
    // Resolving first keeps a missing picture away from LoadSprite. Callers must take null as
    // normal and fall back on a generated sprite or a flat colour.
    if (!assets || assets->Resolve(name).empty()) return nullptr;
    return assets->LoadSprite(name);
}

// A grid cell: the panel, its caption under the content, and the content area (centred, 160 high).
GameObject* Cell(GameObject* canvas, int index, const std::string& name, const std::string& caption) {
    // Cells fill rows from the left: index 4 is column 1, row 1, so its top left corner lies at x
    // = 25 + 350 = 375 and y = -(110 + 210) = -320. Rows are only half a gap apart.
    int col = index % 3, row = index / 3;
    auto* cell = GameObject::Create(name, canvas);
    auto* rt = cell->transform();
    // Anchor and pivot both sit at the top left, so positions count from the canvas corner, with y
    // negative going down.
    rt->SetAnchors({0, 1}, {0, 1});
    rt->pivot = {0, 1};
    rt->SetPos(kMargin + float(col) * (kCellW + kGap), -(kTop + float(row) * (kCellH + kGap / 2)))
        .SetSize(kCellW, kCellH);
    auto* bg = cell->AddComponent<Image>();
    bg->color = kCell;
    bg->raycastTarget = false;
    Label("Caption", cell, {0, -kCellH / 2 + 20}, {kCellW - 10, 36}, caption, 24, kLabel);
    auto* content = Node("Content", cell, {0, 20}, {kCellW, 160});
    return content;
}

void BuildGallery() {
    auto* canvas = GameObject::Create("Canvas");
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    canvas->AddComponent<Canvas>();
    auto* bg = Node("Background", canvas, {0, 0}, {0, 0});
    bg->transform()->Stretch();
    auto* bgi = bg->AddComponent<Image>();
    bgi->color = kBackground;
    bgi->raycastTarget = false;
    auto* title = Label("Title", canvas, {0, -50}, {1030, 80}, "Widget gallery", 54);
    title->transform()->SetAnchors({0.5f, 1}, {0.5f, 1});

    // Dividing by 63, the last index, makes both ends exact: red runs from 0.2 to 1 and blue from
    // 1 to 0.3 across, green from 0.3 to 0.8 upwards.
    auto gradient = MakeSprite("gradient", 64, 64, [](int x, int y) {
        float u = float(x) / 63.f, v = float(y) / 63.f;
        return Color(0.2f + 0.8f * u, 0.3f + 0.5f * v, 1.f - 0.7f * u, 1.f);
    });
    // Nine-slice art: amber corners, blue edges, a light centre, 16-pixel borders.
    auto panel = MakeSprite("panel9", 48, 48, [](int x, int y) {
        bool ex = x < 16 || x >= 32, ey = y < 16 || y >= 32;
        // The two-pixel rim is tested first because its pixels also count as corners or edges. (1,
        // 20) is rim, (10, 10) a corner, (20, 10) an edge and (24, 24) the centre.
        if (x < 2 || y < 2 || x >= 46 || y >= 46) return Color::Hex(0x10141E);
        if (ex && ey) return Color::Hex(0xF2B134);
        if (ex || ey) return Color::Hex(0x3C8DBC);
        return Color::Hex(0xE8EEF5);
    });
    // The border must match the 16-pixel bands painted above, or slicing would cut through the
    // colours.
    panel->border = {16, 16, 16, 16};

    // Each block takes the next index with i++, so the order of the blocks is the order on screen,
    // and inserting one shifts those after it. The language panel's place follows from the final
    // count.
    int i = 0;
    {  // Simple: a sprite, and the same sprite keeping its aspect in a wide rect.
        auto* c = Cell(canvas, i++, "CellSimple", "Image: simple");
        auto* a = Box("SimpleImage", c, {-70, 0}, {120, 120}, Color::White());
        a->sprite = gradient;
        auto* b = Box("AspectImage", c, {80, 0}, {140, 90}, Color::White());
        b->sprite = OptionalArt("UI/coin");
        // Without the coin picture the square gradient still shows the effect: in a 140 by 90 rect
        // it keeps its shape at 90 by 90.
        if (!b->sprite) b->sprite = gradient;
        b->preserveAspect = true;
    }
    {  // Sliced: one piece of art at native size and stretched.
        auto* c = Cell(canvas, i++, "CellSliced", "Image: sliced");
        auto* small = Box("SlicedNative", c, {-120, 0}, {48, 48}, Color::White());
        small->sprite = panel;
        auto* big = Box("SlicedPanel", c, {40, 0}, {220, 140}, Color::White());
        big->sprite = panel;
        big->type = Image::Type::Sliced;
    }
    {  // Colour and alpha: overlapping translucent squares.
        auto* c = Cell(canvas, i++, "CellColour", "Colour and alpha");
        // The three squares share a strip 10 wide, from x = -5 to 5, where all the colours blend;
        // two of them overlap on either side of it.
        Box("Red", c, {-50, 20}, {110, 110}, {1, 0.2f, 0.2f, 0.7f});
        Box("Green", c, {0, -20}, {110, 110}, {0.2f, 1, 0.3f, 0.7f});
        Box("Blue", c, {50, 20}, {110, 110}, {0.25f, 0.4f, 1, 0.7f});
    }
    {  // Horizontal fill at 50 %.
        auto* c = Cell(canvas, i++, "CellFillH", "Fill: horizontal 50%");
        Box("Track", c, {0, 0}, {280, 60}, kWell);
        auto* f = Box("FillHorizontal", c, {0, 0}, {280, 60}, Color::Hex(0x4CC38A));
        f->type = Image::Type::Filled;
        f->fillMethod = Image::FillMethod::Horizontal;
        f->fillAmount = 0.5f;
    }
    {  // Vertical fill at 50 %.
        auto* c = Cell(canvas, i++, "CellFillV", "Fill: vertical 50%");
        Box("Track", c, {0, 0}, {70, 140}, kWell);
        auto* f = Box("FillVertical", c, {0, 0}, {70, 140}, Color::Hex(0xE0A030));
        f->type = Image::Type::Filled;
        f->fillMethod = Image::FillMethod::Vertical;
        f->fillAmount = 0.5f;
    }
    {  // Radial fills, clockwise from the top.
        auto* c = Cell(canvas, i++, "CellRadial", "Radial 25 / 50 / 75%");
        float amounts[3] = {0.25f, 0.5f, 0.75f};
        const char* names[3] = {"Radial25", "Radial50", "Radial75"};
        for (int k = 0; k < 3; ++k) {
            float x = -100.f + 100.f * float(k);
            Box(std::string(names[k]) + "Track", c, {x, 0}, {90, 90}, kWell);
            auto* f = Box(names[k], c, {x, 0}, {90, 90}, Color::Hex(0x5AA9F0));
            f->type = Image::Type::Filled;
            f->fillMethod = Image::FillMethod::Radial360;
            f->fillOrigin = 2;
            f->fillAmount = amounts[k];
        }
    }
    {  // Rotation and scale through the transform.
        auto* c = Cell(canvas, i++, "CellTransform", "Rotation and scale");
        auto* r = Box("Rotated", c, {-90, 0}, {80, 80}, Color::Hex(0xD95D8C));
        r->transform()->localRotation = 30;
        auto* s = Box("Scaled", c, {20, 0}, {60, 60}, Color::Hex(0x8C7AE6));
        // The 60 by 60 box comes out 96 wide and 36 high.
        s->transform()->localScale = {1.6f, 0.6f, 1};
        auto* t = Label("RotatedText", c, {115, 0}, {120, 40}, "tilted", 28);
        t->transform()->localRotation = -20;
    }
    {  // Canvas groups: alpha 0 hides a child completely, 0.5 halves it.
        auto* c = Cell(canvas, i++, "CellGroup", "Group alpha 0 / 0.5");
        Box("HiddenFrame", c, {-70, 0}, {120, 120}, kWell);
        // The frame is a sibling of the group, not its child, so it stays visible and marks where
        // the vanished square would be.
        auto* g0 = Node("GroupHidden", c, {-70, 0}, {120, 120});
        g0->AddComponent<CanvasGroup>()->alpha = 0;
        Box("HiddenChild", g0, {0, 0}, {100, 100}, Color::Hex(0xFF00FF));
        Box("HalfFrame", c, {70, 0}, {120, 120}, kWell);
        auto* g1 = Node("GroupHalf", c, {70, 0}, {120, 120});
        g1->AddComponent<CanvasGroup>()->alpha = 0.5f;
        Box("HalfChild", g1, {0, 0}, {100, 100}, Color::Hex(0xFF00FF));
    }
    {  // Siblings: the later one draws over the earlier one.
        auto* c = Cell(canvas, i++, "CellOverlap", "Later sibling on top");
        Box("Earlier", c, {-30, 10}, {140, 110}, Color::Hex(0x3C7DD9));
        Box("Later", c, {30, -10}, {140, 110}, Color::Hex(0xF08A24));
    }
    {  // Rich text: colours, sizes and bold in one line.
        auto* c = Cell(canvas, i++, "CellRich", "Rich text");
        Label("RichText", c, {0, 0}, {320, 150},
              "Plain <color=#FF3B3B>red</color> <color=#4CE06A>green</color>\n<size=46>big</size> "
              "<size=22>small</size> <b>bold</b>",
              32, Color::White(), TextAnchor::MiddleCenter, "NotoSans-Regular");
    }
    {  // Outlines: one, and two stacked (the second wraps the first).
        auto* c = Cell(canvas, i++, "CellOutline", "Outline: one / two");
        auto* one = Label("OutlineOne", c, {0, 35}, {320, 70}, "One outline", 40);
        auto* o1 = one->gameObject()->AddComponent<Outline>();
        o1->effectColor = Color::Hex(0xC0392B);
        o1->effectDistance = {3, -3};
        auto* two = Label("OutlineTwo", c, {0, -40}, {320, 70}, "Two outlines", 40);
        auto* a = two->gameObject()->AddComponent<Outline>();
        a->effectColor = Color::Hex(0x1E6FD9);
        a->effectDistance = {3, -3};
        auto* b = two->gameObject()->AddComponent<Outline>();
        b->effectColor = Color::Black();
        b->effectDistance = {3, -3};
    }
    {  // Best fit: a long sentence shrinks into a small box.
        auto* c = Cell(canvas, i++, "CellBestFit", "Best fit");
        Box("BestFitBox", c, {0, 0}, {280, 110}, kWell);
        auto* t = Label("BestFitText", c, {0, 0}, {280, 110},
                        "This sentence shrinks until all of it fits inside its box.", 60);
        // With best fit on, the size is picked between 10 and 60 in place of a fixed one.
        t->bestFit = true;
        t->minSize = 10;
        t->maxSize = 60;
    }
    {  // Word wrap inside the rect's width.
        auto* c = Cell(canvas, i++, "CellWrap", "Wrapped text");
        auto* t = Label("WrappedText", c, {0, 0}, {300, 150},
                        "Words wrap at spaces inside their rect; a longwordwithoutanyspacebreaksbycharacter.", 22,
                        Color::White(), TextAnchor::UpperLeft, "NotoSans-Regular");
        t->lineSpacing = 1.1f;
    }
    {  // The nine alignments in one box.
        auto* c = Cell(canvas, i++, "CellAlign", "Alignment");
        Box("AlignBox", c, {0, 0}, {300, 150}, kWell);
        const char* tags[9] = {"UL", "UC", "UR", "ML", "MC", "MR", "LL", "LC", "LR"};
        // The cast relies on TextAnchor counting row by row from the upper left in the same order
        // as tags: k = 4 pairs MC with MiddleCenter. All nine texts share one rect, so only the
        // alignment separates them.
        for (int k = 0; k < 9; ++k)
            Label(std::string("Align") + tags[k], c, {0, 0}, {290, 140}, tags[k], 26, Color::Hex(0xF2D16B),
                  TextAnchor(k));
    }
    {  // The Chinese interface words, from the fallback font, next to Latin text.
        auto* c = Cell(canvas, i++, "CellChinese", "收起 / 展开");
        Label("Collapse", c, {-75, 20}, {150, 80}, "收起", 52);
        Label("Expand", c, {75, 20}, {150, 80}, "展开", 52);
        Label("Mixed", c, {0, -50}, {320, 44}, "Show more: 展开", 28, kLabel);
    }
    {  // A button that counts its taps.
        auto* c = Cell(canvas, i++, "CellButton", "Button");
        auto* img = Box("Button", c, {0, 15}, {220, 80}, Color::Hex(0x2F80ED));
        img->raycastTarget = true;
        // The art brings its own colours, so the tint goes to white; without it the flat blue box
        // remains the button.
        if (auto art = OptionalArt("UI/btn_blue")) {
            img->sprite = art;
            img->color = Color::White();
        }
        Label("ButtonLabel", img->gameObject(), {0, 0}, {220, 80}, "Tap me", 34);
        auto* count = Label("TapCount", c, {0, -55}, {300, 36}, "Taps: 0", 24, kLabel);
        // The count lives in a shared pointer held by the listener, so it lasts after this
        // function returns and copies of the listener share it. The increment comes before
        // formatting, so the first tap reads 1.
        auto taps = std::make_shared<int>(0);
        img->gameObject()->AddComponent<Button>()->onClick.AddListener(
            [count, taps] { count->text = Format("Taps: {0}", ++*taps); });
    }
    {  // A toggle and its checkmark.
        auto* c = Cell(canvas, i++, "CellToggle", "Toggle");
        auto* box = Box("Toggle", c, {-60, 0}, {80, 80}, kWell);
        box->raycastTarget = true;
        auto* check = Box("Checkmark", box->gameObject(), {0, 0}, {54, 54}, Color::Hex(0x4CC38A));
        auto* state = Label("ToggleState", c, {60, 0}, {120, 60}, "On", 34);
        auto* toggle = box->gameObject()->AddComponent<Toggle>();
        // Set without notifying, since the checkmark and the label are already built in the on
        // state. From then on the listener keeps both in step with the toggle.
        toggle->SetIsOnWithoutNotify(true);
        toggle->onValueChanged.AddListener([check, state](bool on) {
            check->gameObject()->SetActive(on);
            state->text = on ? "On" : "Off";
        });
    }
    {  // Confetti, clipped to its cell.
        auto* c = Cell(canvas, i++, "CellConfetti", "Confetti");
        // The mask sits on the content area, so pieces are cut off before they reach the caption.
        c->AddComponent<RectMask2D>();
        auto* emitter = Node("Confetti", c, {0, -70}, {10, 10});
        auto* ps = emitter->AddComponent<ParticleSystem>();
        ps->loop = true;
        ps->duration = 2.5f;
        // The longest life, 2.2, is shorter than the 2.5 duration, so a burst can be gone before
        // the loop starts again.
        ps->burstCount = 90;
        ps->lifetime = {1.4f, 2.2f};
        ps->startSpeed = {350, 650};
        ps->startAngle = {55, 125};
        ps->gravity = 700;
        ps->startSize = {10, 18};
        ps->spawnArea = {60, 0};
        ps->startColors = {Color::Hex(0xFF5A5A), Color::Hex(0xFFD34D), Color::Hex(0x4CE06A),
                           Color::Hex(0x5AA9F0), Color::Hex(0xC77DFF), Color::White()};
        ps->colorOverLifetime = {{0, Color::White()}, {0.75f, Color::White()}, {1, Color(1, 1, 1, 0)}};
    }

    // The sample sentence of every interface language.
    int rows = (i + 2) / 3;
    // The row count is rounded up so that a part-filled row counts: 18 cells give 20 / 3 = 6 rows,
    // and top = 110 + 6 * 210 + 5 = 1375.
    float top = kTop + float(rows) * (kCellH + kGap / 2) + 5;
    auto& samples = GalleryLanguageSamples();
    float pitch = 38;
    auto* langs = GameObject::Create("Languages", canvas);
    auto* lrt = langs->transform();
    lrt->SetAnchors({0, 1}, {0, 1});
    lrt->pivot = {0, 1};
    // The 13 samples make the panel 38 * 13 + 20 = 514 high, so it ends at 1375 + 514 = 1889,
    // inside the 1920 reference height. A longer list has 31 units left to grow into.
    lrt->SetPos(kMargin, -top).SetSize(1030, pitch * float(samples.size()) + 20);
    auto* lbg = langs->AddComponent<Image>();
    lbg->color = kCell;
    lbg->raycastTarget = false;
    for (size_t k = 0; k < samples.size(); ++k) {
        auto* t = Label(std::string("Lang_") + samples[k].code, langs, {0, 0}, {1000, pitch},
                        Format("<color=#F2D16B><b>{0}</b></color>  {1}", samples[k].code, samples[k].text), 26,
                        Color::White(), TextAnchor::MiddleLeft, "NotoSans-Regular");
        auto* rt = t->transform();
        rt->SetAnchors({0, 1}, {0, 1});
        rt->pivot = {0, 1};
        rt->SetPos(15, -10 - pitch * float(k));
    }
}

}  // namespace

void RegisterGallery(Engine& e) {
    // Registering only hands over the builder; the widgets are made when the scene loads.
    e.RegisterScene("Gallery", [](Scene&) { BuildGallery(); });
}

void OpenGallery(Engine& e) {
    // The check lets the gallery be opened again and again: the scene is registered once and then
    // just loaded.
    if (!e.HasScene("Gallery")) RegisterGallery(e);
    e.LoadScene("Gallery");
}

}  // namespace qb
