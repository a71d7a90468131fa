// The texts of every element's properties dialog in the three languages:
// none is missing from the translations, none stays German in English or
// French, the captions the element Parts give come out as given, and the
// components the Parts leave unnamed have pins without names.

#include "app/Families.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/Translation.h"
#include "frontpanel/components/BT_LED.h"
#include "frontpanel/components/BT_LEDBar.h"
#include "frontpanel/components/BT_Leuchtbalken.h"
#include "frontpanel/components/BT_Poti.h"
#include "frontpanel/components/BT_Slider.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "frontpanel/FrontPanel.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/ElementTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace {

// Every text a dialog shows the user: its title, row captions and the
// items of its lists; for a dialog window of its own, the texts of its
// labels, buttons, boxes and lists.
class DialogTexts {
public:
    // Sets up both ways of reading a dialog before any is opened: the presenter's edit callback
    // receives a TDefault_Dlg and walks its rows, while the timer looks for any other modal
    // QDialog. Both callbacks hold this, so the object must stay where it was made for as long as
    // they can run.
    DialogTexts()
    {
        // The dialog counts as cancelled, since only its texts are wanted.
        m_presenter.result = mrCancel;
        m_presenter.edit = [this](TDefault_Dlg& d) {
            add(d.Caption);
            for (const auto& row : d.PropScrollbox.Rows()) {
                add(row->Caption);
                for (const QString& item : row->Items)
                    add(item);
            }
        };
        // A dialog window of the element's own is read and closed.
        QObject::connect(&m_closer, &QTimer::timeout, [this] {
            // The cast gives null both when no modal window is up and when the active one is no
            // QDialog; the next tick simply looks again.
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // The texts are read first, because reject() ends the modal loop and the element's
            // code then goes on and may destroy the window.
            read(*dialog);
            dialog->reject();
        });
        // An interval of 0 fires whenever the event loop is idle. A modal dialog runs its own
        // event loop inside EditProperties(), so the tick arrives there and closes it; without it
        // that call would wait for a user for ever.
        m_closer.start(0);
    }

    const std::set<QString>& Texts() const { return m_texts; }

private:
    // Blank texts are dropped, so an empty set means that the dialog showed nothing readable,
    // which EveryElementHasADialogWithTexts relies on. Other texts are kept untrimmed, and
    // repeated ones fall together in the set.
    void add(const QString& text)
    {
        if (!text.trimmed().isEmpty())
            m_texts.insert(text);
    }
    // findChildren searches the whole tree below the dialog, so widgets nested in group boxes or
    // pages are read too.
    void read(QDialog& dialog)
    {
        add(dialog.windowTitle());
        for (const QLabel* l : dialog.findChildren<QLabel*>())
            add(l->text());
        for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
            add(b->text());
            add(b->toolTip());
        }
        for (const QGroupBox* g : dialog.findChildren<QGroupBox*>())
            add(g->title());
        for (const QComboBox* c : dialog.findChildren<QComboBox*>())
            for (int i = 0; i < c->count(); ++i)
                add(c->itemText(i));
    }

    ScriptedPresenter m_presenter;
    QTimer m_closer;
    std::set<QString> m_texts;
};

// The texts of each element class's dialog in one language.
std::map<QString, std::set<QString>> allDialogTexts(std::uint8_t language)
{
    // In force from the element's creation to the end of its dialog, so a text fetched at either
    // moment is in this language.
    ScopedLanguage scoped(language);
    std::map<QString, std::set<QString>> out;
    // The program's own classes (tests register classes of their own).
    const QStringList available = PanelElementClasses().AvailableNames();
    for (const QString& name : PanelElementClassNames()) {
        // Names the registry cannot build are passed over before Create() is asked for them.
        if (name == QLatin1String("TDesign") || !available.contains(name))
            continue;
        std::unique_ptr<TFP_Element> element = PanelElementClasses().Create(name);
        // userEdit and EditProperties() are reached through TPanelElement. An element of another
        // kind gets no entry in the map, which the count of 44 in the first test would show.
        auto* panelElement = dynamic_cast<TPanelElement*>(element.get());
        if (!panelElement)
            continue;
        panelElement->userEdit = true;
        // A new collector for each element keeps the texts of different classes apart. It must
        // exist before EditProperties(), as its callbacks are what read the dialog and end it.
        DialogTexts texts;
        panelElement->EditProperties();
        // The entry is made even for an empty set, so a dialog without texts is later reported by
        // its class name.
        out[name] = texts.Texts();
    }
    return out;
}

// A German word of the translation table whose translation differs.
bool untranslatedGerman(const QString& text, std::uint8_t language)
{
    // Translate() is asked in the language under test, whatever language was current before.
    ScopedLanguage scoped(language);
    const QString translated = Translate(text);
    return translated != QLatin1String("???") && translated != text;
}

// Opens the dialogs of all classes once per language for the whole suite; the tests only look
// through the collected texts.
class ElementDialogTextsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The classes must be registered before allDialogTexts() asks for the available names, or
        // the maps would stay empty.
        RegisterProgramClasses();
        // The language code is also the index: 0 is German, 1 English and 2 French.
        for (std::uint8_t language : {0, 1, 2})
            s_texts[language] = allDialogTexts(language);
    }
    static void TearDownTestSuite()
    {
        for (auto& texts : s_texts)
            texts.clear();
    }

    PanelGlobalsGuard guard;
    // Static because gtest makes a new fixture object for each test, while the texts are collected
    // once by the static SetUpTestSuite().
    static std::map<QString, std::set<QString>> s_texts[3];
};

std::map<QString, std::set<QString>> ElementDialogTextsTest::s_texts[3];

// A class that allDialogTexts() skips, being unavailable or no TPanelElement, lowers the count and
// fails here; the second loop then names any class whose dialog came up empty.
TEST_F(ElementDialogTextsTest, EveryElementHasADialogWithTexts)
{
    // All 45 but the design, which has no dialog of its own.
    for (std::uint8_t language : {0, 1, 2})
        EXPECT_EQ(s_texts[language].size(), 44u) << int(language);
    for (std::uint8_t language : {0, 1, 2})
        for (const auto& [name, texts] : s_texts[language])
            EXPECT_FALSE(texts.empty()) << name.toStdString() << " in language " << int(language);
}

TEST_F(ElementDialogTextsTest, NoTextIsMissingFromTheTranslations)
{
    // The marker is searched for within the text, so a caption put together from several parts
    // fails even if only one part is unknown.
    for (std::uint8_t language : {0, 1, 2})
        for (const auto& [name, texts] : s_texts[language])
            for (const QString& text : texts)
                EXPECT_FALSE(text.contains(QLatin1String("???")))
                    << name.toStdString() << " in language " << int(language) << ": " << text.toStdString();
}

TEST_F(ElementDialogTextsTest, NoGermanStaysInEnglishOrFrench)
{
    // German letters French does not use.
    const QString german = QStringLiteral("äöÄÖÜß");
    for (std::uint8_t language : {1, 2}) {
        for (const auto& [name, texts] : s_texts[language]) {
            // Should the German map lack the class, operator[] adds an empty set; the comparison
            // below then finds no match, and only the letter check remains.
            const std::set<QString>& inGerman = s_texts[0][name];
            for (const QString& text : texts) {
                const std::string where = name.toStdString() + " in language " + std::to_string(language) + ": " +
                                          text.toStdString();
                // Both conditions are needed: being equal to the German text alone would also
                // condemn words the languages share, which Translate() returns unchanged.
                EXPECT_FALSE(inGerman.count(text) && untranslatedGerman(text, language)) << where;
                bool germanLetter = false;
                // This catches German texts the table does not know, which untranslatedGerman()
                // lets through. 0xFC is ü; French uses it too, so it counts against English only.
                for (const QChar c : text)
                    germanLetter = germanLetter || german.contains(c) || (language == 1 && c == QChar(0xFC));
                EXPECT_FALSE(germanLetter) << where;
            }
        }
    }
}

TEST_F(ElementDialogTextsTest, TheCaptionsAreThoseOfTheElementParts)
{
    // Captions that the dialogs must show, by element and language (each
    // begins a row caption or a list item).
    const struct {
        const char* element;
        std::uint8_t language;
        std::vector<const char*> captions;
    } cases[] = {
        {"TMeter", 1, {"Colour", "Scale", "Pointer", "Mirror", "Meter", "Range", "Unit", "Damping", "Type",
                       "Divisions", "Distance", "Start"}},
        {"TMeter", 2, {"Couleur", "Echelle", "Pointeur", "Miroir", "Vumètre", "Gamme", "Unité", "Amortissement",
                       "Type", "Divisions", "Distance", "Début"}},
        {"TLEDBAR", 1, {"Range", "Orientation", "Mode", "Attack time", "Decay time", "Number", "Distance", "Shape",
                        "Colour", "Limit", "Circle", "Rectangle", "Triangle", "Up", "Down", "Right", "Left",
                        "Beam", "Point"}},
        {"TLEDBAR", 2, {"Gamme", "Orientation", "Mode", "Temps d´hausse", "Temps de descente", "Nombre",
                        "Distance", "Forme", "Couleur", "Limite", "Cercle", "Rectangle", "Triangle", "Haut", "Bas",
                        "Droite", "Gauche", "Rampe", "Point"}},
        {"TLeuchtbalken", 1, {"Range", "Orientation", "Mode", "Attack time", "Decay time", "Colour", "Limit"}},
        {"TLeuchtbalken", 2, {"Gamme", "Orientation", "Mode", "Temps d´hausse", "Temps de descente", "Couleur",
                              "Limite"}},
        {"TPLampe", 1, {"Voltage", "Colour", "Shape", "Rectangle", "Circle", "Rhomb", "Semicircle", "Triangle",
                        "Trapezium", "Rotation", "Border", "Style", "Raised", "Lowered", "None", "Width"}},
        {"TPLampe", 2, {"Tension", "Couleur", "Forme", "Rectangle", "Cercle", "Losange", "Demi-cercle", "Triangle",
                        "Trapèze", "Rotation", "Bordure", "Style", "Surélevée", "Sous jacente", "Aucun",
                        "Largeur"}},
    };
    for (const auto& c : cases) {
        const auto found = s_texts[c.language].find(QString::fromLatin1(c.element));
        // The assertion leaves the test when the class is missing, before found->second would be
        // read through the end iterator.
        ASSERT_NE(found, s_texts[c.language].end()) << c.element;
        for (const char* caption : c.captions) {
            const QString wanted = QString::fromUtf8(caption);
            // A match at the start is enough, so "Range" is also satisfied by a longer caption
            // that begins with it. The comparison is case-sensitive, and one text may satisfy
            // several wanted captions.
            bool shown = false;
            for (const QString& text : found->second)
                shown = shown || text.startsWith(wanted);
            EXPECT_TRUE(shown) << c.element << " in language " << int(c.language) << " lacks \"" << caption << '"';
        }
    }
}

TEST(UnnamedPins, ThePinsThePartsLeaveUnnamedHaveNoName)
{
    // This test has no fixture, so it registers the classes itself and also works when run alone.
    RegisterProgramClasses();
    std::unique_ptr<TIOBauteil> components[] = {
        std::make_unique<TBTLed>(),  std::make_unique<TBTLedBar>(), std::make_unique<TBTLeuchtbalken>(),
        std::make_unique<TBTPoti>(), std::make_unique<TBTSlider>(),
    };
    for (const auto& c : components) {
        // Exactly one pin, be it input or output, is required first; with no pins at all the two
        // loops below would check nothing and pass.
        ASSERT_EQ(c->InputCount() + c->OutputCount(), 1) << c->GetTypeName().toStdString();
        for (int i = 0; i < c->InputCount(); ++i)
            EXPECT_EQ(c->Input(i).Name(), QString()) << c->GetTypeName().toStdString();
        for (int i = 0; i < c->OutputCount(); ++i)
            EXPECT_EQ(c->Output(i).Name(), QString()) << c->GetTypeName().toStdString();
    }
}

} // namespace
