// The imports of monthly payments from the payments archive: the archive's name, the folder
// lists, good archives of kinds "4" and "9" loaded into their assistants, one table of damaged
// archives refused without a trace, and a load the database refuses half way.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "details/ImportacionTexto.h"
#include "details/assistants/AsistenteMensual.h"
#include "details/fixedassets/FrmAnexo128.h"
#include "details/fixedassets/ImportacionPagos.h"
#include "platform/system/SingleInstance.h"
#include "tests/details/AsistentePrueba.h"
#include "tests/platform/TestFolder.h"
#include "tests/platform/zip/ArchivoZip.h"

namespace qz {
namespace {

using test::BytesZip;
using test::kRuc;
using test::MiembroZip;

// The name is fifteen digits made from the taxpayer number and the form number, with the suffix
// appended unchanged. Numbers of ten, twelve or no digits give an empty name, which the dialog
// then treats as nothing to import.
TEST(NombreArchivoPagos, FollowsTheTaxpayerNumber) {
    struct Caso {
        std::string ruc, sufijo, nombre;
    };
    const std::vector<Caso> casos = {
        {"20501122336", "_PC.ZIP", "595107173300558_PC.ZIP"},
        {"20501122336", "_ITAN.ZIP", "595107173300558_ITAN.ZIP"},
        {"10000000001", "_PC.ZIP", "195137777777773_PC.ZIP"},
        {"2050112233", "_PC.ZIP", ""},
        {"205011223367", "_PC.ZIP", ""},
        {"", "_ITAN.ZIP", ""},
    };
    for (const Caso& c : casos) EXPECT_EQ(KeyNombreArchivo(c.ruc, "0951", c.sufijo), c.nombre) << c.ruc;
}

// Fixture for the import dialog. Each test writes its archives into carpeta_, drives the dialog
// through a modal handler, and then compares the rows of TMPACTA and the contents of both
// temporary folders.
class ImportarPagos : public test::AsistentePrueba {
  protected:
    void SetUp() override {
        // The base class is set up first, since the lines below change the state the test runs
        // with. An unset TMPDIR is remembered as an empty string, which TearDown reads as "unset
        // it again".
        AsistentePrueba::SetUp();
        // The scratch folders go under a folder of the test's own, to see that none is left.
        tmpViejo_ = getenv("TMPDIR") ? getenv("TMPDIR") : "";
        setenv("TMPDIR", tmp_.Path().c_str(), 1);
        run.gsRuc = kRuc;
    }
    // The environment belongs to the whole process, so TMPDIR has to be put back before the next
    // test, which may not use this fixture.
    void TearDown() override {
        if (tmpViejo_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", tmpViejo_.c_str(), 1);
        AsistentePrueba::TearDown();
    }

    // The suffix comes from the class's row in the import table and the form number from the
    // running state, so the name follows whichever form is current when this is called.
    std::string Nombre(std::string_view clase) {
        return KeyNombreArchivo(kRuc, run.gsFormulario, FilaImportarPagos(clase).sufijo);
    }
    // The member's name inside the archive of that class.
    std::string Miembro(std::string_view clase) {
        const std::string n = Nombre(clase);
        // Drops the four characters of ".ZIP" and adds ".001", so a name ending in "_PC.ZIP" gives
        // a member ending in "_PC.001".
        return n.substr(0, n.size() - 4) + ".001";
    }
    void Archivo(const std::string& nombre, const std::vector<MiembroZip>& miembros) {
        test::EscribirArchivo(carpeta_.Path() / nombre, BytesZip(miembros));
    }

    // Shows the import of `clase` in the archives' folder and presses Aceptar.
    void Importar(std::string_view clase, const std::function<void(ImportacionPagos&)>& despues = {}) {
        // The handler must be registered before MostrarForma, which opens the dialog and runs it.
        // `despues` is called between the two clicks, while the form is still open, so it can
        // check both the controls and the last message. A message the import will show has to be
        // expected before calling Importar.
        inst.desk.OnModal<ImportacionPagos>([&](ImportacionPagos& f) {
            f.DirList.Path = carpeta_.Path().string();
            f.CmdGrabar.UserClick();
            if (despues) despues(f);
            f.CmdCancelar.UserClick();
        });
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(MostrarForma(run, clase));
    }
    // The entries of a folder, sorted.
    static std::vector<std::string> Contenido(const std::filesystem::path& p) {
        std::vector<std::string> r;
        for (const auto& e : std::filesystem::directory_iterator(p))
            r.push_back(e.path().filename().string());
        // The order of a directory_iterator is unspecified, so the names are sorted to compare
        // with a fixed list. Subfolders are listed by name but not entered.
        std::sort(r.begin(), r.end());
        return r;
    }
    // Gives each row of TMPACTA as one string, its nine columns joined by "|" and a null written
    // "~", so that null is told apart from zero and from empty text. A row of kind "4" with month
    // 201105 and 10 in pago_r alone reads "201105|~|~|~|~|~|10|4|~".
    std::vector<std::string> Todo() {
        std::vector<std::string> r;
        Recordset rs = db().OpenRecordset(
            "SELECT per_pag, saluti, compen, pago_iean, pago_iean_r, otrcre, pago_r, tipo_asist, factor FROM "
            "TMPACTA "
            "ORDER BY tipo_asist, per_pag");
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string fila;
            for (int i = 0; i < 9; ++i)
                fila += (i ? "|" : "") + (rs.Field(i).IsNull() ? "~" : rs.Field(i).Text());
            r.push_back(fila);
        }
        return r;
    }
    // Needs at least one message already shown, as back() on an empty list is undefined.
    const MessageBoxRecord& Ultimo() const { return inst.desk.Messages().back(); }

    test::TempFolder carpeta_{"qz_pagos"};
    test::TempFolder tmp_{"qz_pagos_tmp"};
    // TMPDIR as it was before the test, empty when there was none.
    std::string tmpViejo_;
};

TEST_F(ImportarPagos, TheListsStartInTheProgramFolderAndListOnlyTheExpectedArchive) {
    // The file is written in lower case while the dialog looks for the name as computed, which
    // shows that the match ignores case and that the list gives the name as it is on disk.
    Archivo(LCase(Nombre("FrmImportar")),
            {{.nombre = Miembro("FrmImportar"), .datos = "201001|1||||||\r\n"}});
    Archivo("otro.zip", {});
    inst.desk.OnModal<ImportacionPagos>([&](ImportacionPagos& f) {
        EXPECT_EQ(f.Caption.get(), "Importar Pagos a Cuenta");
        EXPECT_EQ(f.DirList.Path.get(), ProgramFolder().generic_string());
        EXPECT_FALSE(f.fraProgreso.Visible.get());
        EXPECT_FALSE(f.flListaFiles.Enabled.get());
        f.DirList.Path = carpeta_.Path().string();
        ASSERT_EQ(f.flListaFiles.ListCount(), 1) << "whatever its letter case";
        EXPECT_EQ(f.flListaFiles.List(0), LCase(Nombre("FrmImportar")));
        f.CmdCancelar.UserClick();
    });
    MostrarForma(run, "FrmImportar");
    // A taxpayer number of another length gives no name and lists nothing.
    run.gsRuc = "2050112233";
    // Set to true beforehand so that the check at the end can tell a refusal for lack of a file,
    // which leaves the flag alone, from one that clears it.
    run.giImportado = true;
    inst.desk.OnModal<ImportacionPagos>([&](ImportacionPagos& f) {
        f.DirList.Path = carpeta_.Path().string();
        EXPECT_EQ(f.flListaFiles.ListCount(), 0);
        inst.desk.ExpectMsgBox(std::string(kSinArchivoPagos), vbOK);
        f.CmdGrabar.UserClick();
        EXPECT_EQ(Ultimo().icon, vbExclamation);
        EXPECT_EQ(Ultimo().title, "Importar Pagos a Cuenta");
        f.CmdCancelar.UserClick();
    });
    MostrarForma(run, "FrmImportar");
    EXPECT_TRUE(run.giImportado) << "kept";
}

// A failed change of drive: the message of its error number, L the drive chosen.
TEST(MensajeUnidad, EachErrorNumberHasItsMessage) {
    const std::string repetir = "Intente nuevamente por favor.";
    struct Caso {
        int numero;
        std::string texto;
    };
    // Numbers 61, 68, 70 and 76 put the drive into their text, and 71 is the one message without
    // the closing request to retry. Number 75 has no text of its own here: it shows the number and
    // the description passed as third argument.
    const std::vector<Caso> casos = {
        {5, "Llamada a función equivocada.\nSiga correctamente los pasos que se le indica.\n" + repetir},
        {53, "Archivo no existente.\n" + repetir},
        {57,
         "Driver esta protegido contra escritura.\nRetire el disquete , desprotéjalo y coloquelo en el "
         "driver "
         ".\n" +
             repetir},
        {61,
         "El disquete del Driver /media esta lleno.\nRetire el disquete y cámbielo por otro disquete en "
         "blanco.\n" +
             repetir},
        {68, "Driver /media seleccionado no esta disponible.\nEsta seleccionando un driver que no existe.\n" +
                 repetir},
        {70,
         "El disquete /media esta protegido contra escritura. \nVerifique la correcta disposición del "
         "disquete.\n" +
             repetir},
        {71, "El disquete no esta listo. Verifique."},
        {76,
         "Ruta de Directorio no encontrado en Driver:/media\nVerifique el correcto colocado del disquete.\n" +
             repetir},
        {75, "Error tecnico:  75\nError de acceso\n" + repetir},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(MensajeUnidad(c.numero, "/media", "Error de acceso"), c.texto) << c.numero;
}

// The user chooses a drive that is gone: its message under the dialog's caption, then the drive
// list back on the drive of the folder still shown.
TEST_F(ImportarPagos, AFailedChangeOfDriveShowsItsMessageAndPutsBackTheDrive) {
    const test::PassingDrive segunda;
    inst.desk.OnModal<ImportacionPagos>([&](ImportacionPagos& f) {
        // Folder and drive are read before the drive is removed, because they are what the dialog
        // must return to after the failure.
        const std::string carpeta = f.DirList.Path;
        const std::string unidad = f.DrvLst.Drive;
        segunda.Remove();
        inst.desk.ExpectMsgBox(
            "Ruta de Directorio no encontrado en Driver:" + segunda.Path() +
                "\nVerifique el correcto colocado del disquete.\nIntente nuevamente por favor.",
            vbOK);
        // The selection itself succeeds, hence true. It is the change of folder that follows which
        // fails, with the "path not found" text of number 76.
        EXPECT_TRUE(f.DrvLst.UserSelectDrive(segunda.Path()));
        EXPECT_EQ(Ultimo().icon, vbCritical);
        EXPECT_EQ(Ultimo().title, "Importar Pagos a Cuenta");
        EXPECT_EQ(f.DrvLst.Drive.get(), f.DrvLst.DriveOf(carpeta));
        EXPECT_EQ(f.DrvLst.ListIndex.get(), 0);
        EXPECT_EQ(unidad, "/");
        f.CmdCancelar.UserClick();
    });
    MostrarForma(run, "FrmImportar");
    inst.desk.VerifyAllUsed();
}

// One month is stored for each of kinds "4", "9" and "8". The two imports must replace the first
// two kinds and leave the third, which no import here touches.
TEST_F(ImportarPagos, AGoodArchiveReplacesOnlyItsKind) {
    Mes("201001", "5", "4");
    Mes("201002", "6", "9");
    Mes("201003", "7", "8");
    // A line for this class holds a month and six amounts, each closed by a bar. The sixth amount,
    // "abc", makes the whole archive refused, though the lines around it are well formed.
    Archivo(
        Nombre("FrmImportar"),
        {{.nombre = "LEEME.TXT", .datos = "no"},
         {.nombre = LCase(Miembro("FrmImportar")),
          .datos = " 201004 | 1.5 |-2| | 3 |4|abc|   \r\n201004|9||||||\r\n201105||||||10|\r\n\r\n999|\r\n",
          .deflate = true}});
    Archivo(Nombre("frmImportAnticipo"),
            {{.nombre = Miembro("frmImportAnticipo"), .datos = "201003|12|\n201104|8|\n"}});
    run.giOpcion = 3;
    inst.desk.ExpectMsgBox(std::string(kArchivoDanado), vbOK);  // "abc" is no amount
    Importar("FrmImportar");
    EXPECT_FALSE(run.giImportado);
    // The same archive with that amount blank. Spaces around values are dropped and blank amounts
    // become null. The second line for 201004 is ignored, so 1.5 stays and 9 is lost. The empty
    // line ends the reading, so the malformed "999|" after it does no harm.
    Archivo(
        Nombre("FrmImportar"),
        {{.nombre = "LEEME.TXT", .datos = "no"},
         {.nombre = LCase(Miembro("FrmImportar")),
          .datos = " 201004 | 1.5 |-2| | 3 |4|  |   \r\n201004|9||||||\r\n201105||||||10|\r\n\r\n999|\r\n",
          .deflate = true}});
    inst.desk.ExpectMsgBox(std::string(kImportacionTerminada), vbOK);
    Importar("FrmImportar", [&](ImportacionPagos& f) {
        EXPECT_EQ(Ultimo().icon, vbInformation);
        EXPECT_EQ(Ultimo().title, "Importar Pagos a Cuenta");
        // Once the load ends the dialog is ready for another: button enabled, progress bar at zero
        // and its label empty.
        EXPECT_TRUE(f.CmdGrabar.Enabled.get());
        EXPECT_EQ(f.pbar1.Value.get(), 0);
        EXPECT_EQ(f.lblbar1.Caption.get(), "");
    });
    EXPECT_TRUE(run.giImportado);
    inst.desk.ExpectMsgBox(std::string(kImportacionTerminada), vbOK);
    Importar("frmImportAnticipo",
             [&](ImportacionPagos&) { EXPECT_EQ(Ultimo().title, "Importar Pagos del ITAN"); });
    inst.desk.VerifyAllUsed();
    // Rows come ordered by kind and then month. The old 201001 of kind "4" and 201002 of kind "9"
    // are gone, while 201003 of kind "8" keeps its factor of 1. Imported rows have a null factor.
    EXPECT_EQ(Todo(), (std::vector<std::string>{"201004|1.5|-2|~|3|4|~|4|~", "201105|~|~|~|~|~|10|4|~",
                                                "201003|7|~|~|~|~|~|8|1", "201003|12|~|~|~|~|~|9|~",
                                                "201104|8|~|~|~|~|~|9|~"}));
    EXPECT_EQ(run.giOpcion, 3);
    EXPECT_EQ(Contenido(carpeta_.Path()),
              (std::vector<std::string>{Nombre("frmImportAnticipo"), Nombre("FrmImportar")}));
    EXPECT_TRUE(Contenido(tmp_.Path()).empty());
    // The extra member LEEME.TXT must not be written out beside the program either.
    EXPECT_FALSE(std::filesystem::exists(ProgramFolder() / "LEEME.TXT"));
}

// A member saved in UTF-8 with its byte-order mark (as some editors write it) is read as its text.
TEST_F(ImportarPagos, AMemberSavedInUtf8WithItsMarkIsLoaded) {
    // The literal is split after the mark because a hexadecimal escape takes every hex digit that
    // follows, and would swallow the "201003". Lines of this class carry a single amount after the
    // month.
    Archivo(Nombre("frmImportAnticipo"),
            {{.nombre = Miembro("frmImportAnticipo"), .datos = "\xEF\xBB\xBF" "201003|12|\r\n201104|8|\r\n"}});
    run.giImportado = false;
    inst.desk.ExpectMsgBox(std::string(kImportacionTerminada), vbOK);
    Importar("frmImportAnticipo");
    inst.desk.VerifyAllUsed();
    EXPECT_TRUE(run.giImportado);
    EXPECT_EQ(Todo(), (std::vector<std::string>{"201003|12|~|~|~|~|~|9|~", "201104|8|~|~|~|~|~|9|~"}));
}

// One damaged archive and the outcome expected of it. With `miembros` the archive is built from
// them; without, `bytes` is written as the whole file.
struct Danado {
    const char* caso;
    std::vector<MiembroZip> miembros;  // "{M}" in a name, or no name, stands for the member's; none: `bytes`
    std::string bytes;
    std::string_view mensaje;
    // In the table the flag survives when the archive cannot be unpacked or the member is not
    // found at its top level. It is cleared when the member is found but refused, and also when it
    // is there twice.
    bool conservaImportado;  // giImportado as it was, else false
};

TEST_F(ImportarPagos, ADamagedArchiveChangesNothingAndLeavesNothingBehind) {
    // One byte over the cap. Being blanks it deflates to very little, and one row below declares a
    // size of 100, so the limit has to hold for the bytes really inflated and not for the size
    // declared.
    const std::string grande(kTopeMiembro + 1, ' ');
    const std::string buena = "201001|1||||||\r\n";
    // The good line has seven bars; "short line" has six, and "no final bar" has text after the
    // seventh. "empty member" starts with a blank line, which ends the reading before the valid
    // one. In "two of them" the names differ just in case and count as the same member. The last
    // row fails on its third line, and the message gives that number.
    const std::vector<Danado> casos = {
        {"bad month", {{.datos = "20101|1||||||\r\n"}}, {}, kArchivoDanado, false},
        {"bad amount", {{.datos = buena + "201002|1x||||||\r\n"}}, {}, kArchivoDanado, false},
        {"amount too long", {{.datos = "201002|1234567890123456||||||\r\n"}}, {}, kArchivoDanado, false},
        {"short line", {{.datos = "201002|1|||||\r\n"}}, {}, kArchivoDanado, false},
        {"no final bar", {{.datos = "201002|1||||||x\r\n"}}, {}, kArchivoDanado, false},
        {"binary bytes",
         {{.datos = std::string("201002|\x01\x02||||||\r\n", 17)}},
         {},
         kArchivoDanado,
         false},
        {"empty member", {{.datos = "  \r\n201002|1||||||\r\n"}}, {}, kArchivoVacio, false},
        {"over the cap", {{.datos = grande, .deflate = true}}, {}, kArchivoDanado, false},
        {"over the cap, size lying",
         {{.datos = grande, .deflate = true, .tamDeclarado = 100}},
         {},
         kArchivoDanado,
         false},
        {"bad checksum", {{.datos = buena, .crc = 7}}, {}, kErrorDescomprimir, true},
        {"encrypted", {{.datos = buena, .banderas = 1}}, {}, kErrorDescomprimir, true},
        {"not a zip", {}, "PK\x03\x04 nothing more", kErrorDescomprimir, true},
        {"no expected member", {{.nombre = "OTRO.001", .datos = buena}}, {}, kArchivoDanado, true},
        {"in a folder", {{.nombre = "x/{M}", .datos = buena}}, {}, kArchivoDanado, true},
        {"up a folder", {{.nombre = "../{M}", .datos = buena}}, {}, kArchivoDanado, true},
        {"two of them", {{.datos = buena}, {.nombre = "{m}", .datos = buena}}, {}, kArchivoDanado, false},
        {"UTF-8 with a character 1252 cannot store",
         {{.datos = "\xEF\xBB\xBF" + buena + "201002|1||||||\r\n201003|2||||||中\r\n"}},
         {},
         "El archivo contiene caracteres que no se pueden almacenar (línea 3).",
         false},
    };
    // The stored month is of the kind being imported, so a deletion made before the archive was
    // refused would show up in the comparison.
    Mes("201005", "50", "4");
    const std::vector<std::string> antes = Todo();
    for (const Danado& c : casos) {
        SCOPED_TRACE(c.caso);
        // The table is const, so the names are filled in on a copy: "{M}" becomes the expected
        // member's name and "{m}" the same in lower case.
        std::vector<MiembroZip> miembros = c.miembros;
        for (MiembroZip& m : miembros) {
            if (m.nombre.empty()) m.nombre = "{M}";
            m.nombre = Replace(Replace(m.nombre, "{M}", Miembro("FrmImportar")), "{m}",
                               LCase(Miembro("FrmImportar")));
        }
        if (miembros.empty())
            test::EscribirArchivo(carpeta_.Path() / Nombre("FrmImportar"), c.bytes);
        else
            Archivo(Nombre("FrmImportar"), miembros);
        // Reset for each row, since an earlier one may have cleared it.
        run.giImportado = true;
        inst.desk.ExpectMsgBox(std::string(c.mensaje), vbOK);
        Importar("FrmImportar", [&](ImportacionPagos& f) {
            EXPECT_EQ(Ultimo().icon, vbCritical);
            // The message for a damaged archive is shown without a title, the others under the
            // dialog's caption.
            EXPECT_EQ(Ultimo().title, c.mensaje == kArchivoDanado ? "" : "Importar Pagos a Cuenta");
            EXPECT_TRUE(f.CmdGrabar.Enabled.get());
            EXPECT_TRUE(f.CmdCancelar.Enabled.get());
            // A failed extraction leaves the label on the step where it stopped.
            if (c.mensaje == kErrorDescomprimir) {
                EXPECT_EQ(f.lblbar1.Caption.get(), "Verificando y descomprimiendo archivo zip");
            }
        });
        inst.desk.VerifyAllUsed();
        EXPECT_EQ(run.giImportado, c.conservaImportado);
        EXPECT_EQ(Todo(), antes);
        EXPECT_EQ(Contenido(carpeta_.Path()), std::vector<std::string>{Nombre("FrmImportar")});
        EXPECT_TRUE(Contenido(tmp_.Path()).empty());
    }
}

TEST_F(ImportarPagos, ALoadTheDatabaseRefusesHalfWayChangesNothing) {
    Mes("201005", "50", "4");
    // The trigger lets 201001 in and aborts on 201002, so the failure comes after the first row
    // was inserted. The old row and nothing else must remain, which requires the removal of the
    // old rows and the inserts to be undone together.
    db().Execute(
        "CREATE TRIGGER sin_mayo BEFORE INSERT ON TMPACTA WHEN NEW.per_pag = '201002' "
        "BEGIN SELECT RAISE(ABORT, 'sin febrero'); END");
    Archivo(Nombre("FrmImportar"),
            {{.nombre = Miembro("FrmImportar"), .datos = "201001|1||||||\n201002|2||||||\n"}});
    const std::vector<std::string> antes = Todo();
    // Values the import could disturb: giOpcion must come back as 5, while giImportado must end
    // false after the failed load.
    run.giOpcion = 5;
    run.giImportado = true;
    inst.desk.ExpectMsgBox("Error Número : ", vbOK);
    Importar("FrmImportar",
             [&](ImportacionPagos&) { EXPECT_EQ(Ultimo().title, "Error al Ejecutar Sentencia SQL"); });
    inst.desk.VerifyAllUsed();
    EXPECT_EQ(Todo(), antes);
    EXPECT_FALSE(run.giImportado);
    EXPECT_EQ(run.giOpcion, 5);
}

TEST_F(ImportarPagos, TheAssistantsReloadWhatTheirImportBrought) {
    Frm937& d = DeclaracionAbierta();
    Mes("201002", "3", "4");
    Archivo(Nombre("FrmImportar"),
            {{.nombre = Miembro("FrmImportar"), .datos = "201001|10||||||\n201102||||||20|\n"}});
    Archivo(Nombre("frmImportAnticipo"), {{.nombre = Miembro("frmImportAnticipo"), .datos = "201004|7|\n"}});
    // This handler serves both openings of the dialog, one from each assistant, and so adds its
    // expected message each time it runs.
    inst.desk.OnEveryModal<ImportacionPagos>([&](ImportacionPagos& f) {
        f.DirList.Path = carpeta_.Path().string();
        inst.desk.ExpectMsgBox(std::string(kImportacionTerminada), vbOK);
        f.CmdGrabar.UserClick();
        f.CmdCancelar.UserClick();
    });
    DesdeCasilla<FrmAnexo128>(d, 128, [&](FrmAnexo128& f) {
        // Focus is put elsewhere first, so that finding it on the first box afterwards proves the
        // import moved it.
        f.TxtPagos(5).SetFocus();
        f.CmdImportar.UserClick();
        EXPECT_EQ(f.TxtUtilSaldo(1).Text.get(), "10");
        // Boxes are numbered by month from 201001, so 201102 is the fourteenth; its 20 is the
        // sixth amount of the line and goes to TxtPagos.
        EXPECT_EQ(f.TxtPagos(14).Text.get(), "20");
        EXPECT_EQ(f.TxtUtilSaldo(2).Text.get(), "3") << "a month the archive lacks keeps what it showed";
        // 10 and 20 from the archive plus the 3 still shown for 201002.
        EXPECT_EQ(f.TxtTotalImp.Text.get(), "33");
        EXPECT_EQ(f.ActiveControl(), &f.TxtUtilSaldo(1));
        f.cmdCerrar.UserClick();
    });
    DesdeCasilla<AsistenteMensual>(d, 131, [&](AsistenteMensual& f) {
        f.CmdImportar.UserClick();
        // The other assistant loads the second archive, where 201004 is the fourth month.
        EXPECT_EQ(f.TxtUtilSaldo(4).Text.get(), "7");
        f.cmdCerrar.UserClick();
    });
    inst.desk.VerifyAllUsed();
}

}  // namespace
}  // namespace qz
