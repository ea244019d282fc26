-- Base tables that come with an installation: return headers, boxes and
-- assistant rows (saved and sent copies), parameter catalogues, taxpayers,
-- users, message texts, the spool registry, report codes and the list of
-- tables that make up a sent return. The installer program adds the detail
-- tables, their working and sent copies, TMPACTA, F945BALCUEN and EFCONTROLNS.
--
-- Column order matters: some rows are inserted by position and the row
-- control code reads fields by position. Keep every column where it is.
-- Comments stay outside the CREATE statements, whose text the data layer reads.
--
-- Widths and types that the programs leave open (chosen here):
--   DOC_ID_D Text(15), PERIODO Text(6), FORMULARIO Text(4), CORREL Text(3)
--     as in the detail tables;
--   TIP_DOC_D Byte, as in the detail tables; SPOOL keeps it as a 16-bit
--     Integer because one writer passes a 16-bit number and the other the
--     two characters of a command line ("06" is stored as 6);
--   user names Text(50), taxpayer names Text(100), message texts Text(255),
--     catalogue records Text(255) (the longest record is 140 characters).

-- Header of a saved return, one row per return. An assistant may add a row
-- with the key and cNumero "0" only, so every other column takes Null.
-- fec_pro holds the processing date as the save formats it ("dd/mm/yyyy"),
-- so it is text, not a date. The row control code covers the first 5 fields.
CREATE TABLE "CAB" (
  "TIP_DOC_D" TINYINT NOT NULL CHECK("TIP_DOC_D" BETWEEN 0 AND 255),
  "DOC_ID_D" TEXT(15) COLLATE NOCASE NOT NULL CHECK(length("DOC_ID_D")<=15),
  "PERIODO" TEXT(6) COLLATE NOCASE NOT NULL CHECK(length("PERIODO")<=6),
  "FORMULARIO" TEXT(4) COLLATE NOCASE NOT NULL CHECK(length("FORMULARIO")<=4),
  "fec_pro" TEXT(10) COLLATE NOCASE CHECK(length("fec_pro")<=10),
  "estado" SMALLINT CHECK("estado" BETWEEN -32768 AND 32767),
  "rectifica" TEXT(1) COLLATE NOCASE CHECK(length("rectifica")<=1),
  "Efectivo" TEXT(15) COLLATE NOCASE CHECK(length("Efectivo")<=15),
  "cheque" TEXT(15) COLLATE NOCASE CHECK(length("cheque")<=15),
  "bcolibrad" TEXT(2) COLLATE NOCASE CHECK(length("bcolibrad")<=2),
  "nrocheque" TEXT(20) COLLATE NOCASE CHECK(length("nrocheque")<=20),
  "cNumero" TEXT(6) COLLATE NOCASE CHECK(length("cNumero")<=6),
  CONSTRAINT "PK_CAB" PRIMARY KEY ("TIP_DOC_D","DOC_ID_D","PERIODO","FORMULARIO")
);

-- Header of a sent return: the CAB columns with CORREL after FORMULARIO, and
-- the order number, sending date and control number before cNumero.
-- NORDEN is a Double: the first part of an order number has up to 10 digits,
-- more than a 32-bit Long holds.
CREATE TABLE "HCAB" (
  "TIP_DOC_D" TINYINT NOT NULL CHECK("TIP_DOC_D" BETWEEN 0 AND 255),
  "DOC_ID_D" TEXT(15) COLLATE NOCASE NOT NULL CHECK(length("DOC_ID_D")<=15),
  "PERIODO" TEXT(6) COLLATE NOCASE NOT NULL CHECK(length("PERIODO")<=6),
  "FORMULARIO" TEXT(4) COLLATE NOCASE NOT NULL CHECK(length("FORMULARIO")<=4),
  "CORREL" TEXT(3) COLLATE NOCASE NOT NULL CHECK(length("CORREL")<=3),
  "fec_pro" TEXT(10) COLLATE NOCASE CHECK(length("fec_pro")<=10),
  "estado" SMALLINT CHECK("estado" BETWEEN -32768 AND 32767),
  "rectifica" TEXT(1) COLLATE NOCASE CHECK(length("rectifica")<=1),
  "Efectivo" TEXT(15) COLLATE NOCASE CHECK(length("Efectivo")<=15),
  "cheque" TEXT(15) COLLATE NOCASE CHECK(length("cheque")<=15),
  "bcolibrad" TEXT(2) COLLATE NOCASE CHECK(length("bcolibrad")<=2),
  "nrocheque" TEXT(20) COLLATE NOCASE CHECK(length("nrocheque")<=20),
  "NORDEN" DOUBLE,
  "FEC_ENV" DATETIME,
  "CONTROL" TEXT(20) COLLATE NOCASE CHECK(length("CONTROL")<=20),
  "cNumero" TEXT(6) COLLATE NOCASE CHECK(length("cNumero")<=6),
  CONSTRAINT "PK_HCAB" PRIMARY KEY ("TIP_DOC_D","DOC_ID_D","PERIODO","FORMULARIO","CORREL")
);

-- One box of a saved return. The row control code covers the first 6 fields
-- (the key and i_valor). i_valor holds amounts as digits and a few texts
-- stored as typed (names, e-mail pieces, document numbers): Text(100).
CREATE TABLE "DET" (
  "TIP_DOC_D" TINYINT NOT NULL CHECK("TIP_DOC_D" BETWEEN 0 AND 255),
  "DOC_ID_D" TEXT(15) COLLATE NOCASE NOT NULL CHECK(length("DOC_ID_D")<=15),
  "PERIODO" TEXT(6) COLLATE NOCASE NOT NULL CHECK(length("PERIODO")<=6),
  "FORMULARIO" TEXT(4) COLLATE NOCASE NOT NULL CHECK(length("FORMULARIO")<=4),
  "CASILLA" TEXT(3) COLLATE NOCASE NOT NULL CHECK(length("CASILLA")<=3),
  "i_valor" TEXT(100) COLLATE NOCASE CHECK(length("i_valor")<=100),
  "idcasilla" TEXT(2) COLLATE NOCASE CHECK(length("idcasilla")<=2),
  "cNumero" TEXT(6) COLLATE NOCASE CHECK(length("cNumero")<=6),
  CONSTRAINT "PK_DET" PRIMARY KEY ("TIP_DOC_D","DOC_ID_D","PERIODO","FORMULARIO","CASILLA")
);

-- One box of a sent return: the DET columns with CORREL after FORMULARIO and
-- an integer estado before cNumero (the order-number box is written with it).
-- The row control code covers the first 7 fields.
CREATE TABLE "HDET" (
  "TIP_DOC_D" TINYINT NOT NULL CHECK("TIP_DOC_D" BETWEEN 0 AND 255),
  "DOC_ID_D" TEXT(15) COLLATE NOCASE NOT NULL CHECK(length("DOC_ID_D")<=15),
  "PERIODO" TEXT(6) COLLATE NOCASE NOT NULL CHECK(length("PERIODO")<=6),
  "FORMULARIO" TEXT(4) COLLATE NOCASE NOT NULL CHECK(length("FORMULARIO")<=4),
  "CORREL" TEXT(3) COLLATE NOCASE NOT NULL CHECK(length("CORREL")<=3),
  "CASILLA" TEXT(3) COLLATE NOCASE NOT NULL CHECK(length("CASILLA")<=3),
  "i_valor" TEXT(100) COLLATE NOCASE CHECK(length("i_valor")<=100),
  "idcasilla" TEXT(2) COLLATE NOCASE CHECK(length("idcasilla")<=2),
  "estado" SMALLINT CHECK("estado" BETWEEN -32768 AND 32767),
  "cNumero" TEXT(6) COLLATE NOCASE CHECK(length("cNumero")<=6),
  CONSTRAINT "PK_HDET" PRIMARY KEY ("TIP_DOC_D","DOC_ID_D","PERIODO","FORMULARIO","CORREL","CASILLA")
);

-- Monthly assistant rows of a saved return: the return key, then the columns
-- of the working copy TMPACTA in its order, then cNumero. The row control
-- code covers the first 5 fields (the key and per_pag). The save writes the
-- amounts and the factor as text; factor stays a Double as in TMPACTA.
CREATE TABLE "ACTA" (
  "tip_doc_d" TINYINT NOT NULL CHECK("tip_doc_d" BETWEEN 0 AND 255),
  "doc_id_d" TEXT(15) COLLATE NOCASE NOT NULL CHECK(length("doc_id_d")<=15),
  "periodo" TEXT(6) COLLATE NOCASE NOT NULL CHECK(length("periodo")<=6),
  "formulario" TEXT(4) COLLATE NOCASE NOT NULL CHECK(length("formulario")<=4),
  "per_pag" TEXT(6) COLLATE NOCASE NOT NULL CHECK(length("per_pag")<=6),
  "saluti" TEXT(15) COLLATE NOCASE CHECK(length("saluti")<=15),
  "compen" TEXT(15) COLLATE NOCASE CHECK(length("compen")<=15),
  "otrcre" TEXT(15) COLLATE NOCASE CHECK(length("otrcre")<=15),
  "pago_r" TEXT(15) COLLATE NOCASE CHECK(length("pago_r")<=15),
  "pago_iean" TEXT(15) COLLATE NOCASE CHECK(length("pago_iean")<=15),
  "pago_iean_r" TEXT(15) COLLATE NOCASE CHECK(length("pago_iean_r")<=15),
  "tipo_asist" TEXT(1) COLLATE NOCASE NOT NULL CHECK(length("tipo_asist")<=1),
  "factor" DOUBLE,
  "cNumero" TEXT(6) COLLATE NOCASE CHECK(length("cNumero")<=6),
  CONSTRAINT "PK_ACTA" PRIMARY KEY ("tip_doc_d","doc_id_d","periodo","formulario","per_pag","tipo_asist")
);

-- Monthly assistant rows of a sent return: ACTA with correl after formulario.
CREATE TABLE "HACTA" (
  "tip_doc_d" TINYINT NOT NULL CHECK("tip_doc_d" BETWEEN 0 AND 255),
  "doc_id_d" TEXT(15) COLLATE NOCASE NOT NULL CHECK(length("doc_id_d")<=15),
  "periodo" TEXT(6) COLLATE NOCASE NOT NULL CHECK(length("periodo")<=6),
  "formulario" TEXT(4) COLLATE NOCASE NOT NULL CHECK(length("formulario")<=4),
  "correl" TEXT(3) COLLATE NOCASE NOT NULL CHECK(length("correl")<=3),
  "per_pag" TEXT(6) COLLATE NOCASE NOT NULL CHECK(length("per_pag")<=6),
  "saluti" TEXT(15) COLLATE NOCASE CHECK(length("saluti")<=15),
  "compen" TEXT(15) COLLATE NOCASE CHECK(length("compen")<=15),
  "otrcre" TEXT(15) COLLATE NOCASE CHECK(length("otrcre")<=15),
  "pago_r" TEXT(15) COLLATE NOCASE CHECK(length("pago_r")<=15),
  "pago_iean" TEXT(15) COLLATE NOCASE CHECK(length("pago_iean")<=15),
  "pago_iean_r" TEXT(15) COLLATE NOCASE CHECK(length("pago_iean_r")<=15),
  "tipo_asist" TEXT(1) COLLATE NOCASE NOT NULL CHECK(length("tipo_asist")<=1),
  "factor" DOUBLE,
  "cNumero" TEXT(6) COLLATE NOCASE CHECK(length("cNumero")<=6),
  CONSTRAINT "PK_HACTA" PRIMARY KEY ("tip_doc_d","doc_id_d","periodo","formulario","correl","per_pag","tipo_asist")
);

-- Parameter catalogues, one row per catalogue and code. The installer adds
-- rows by position: Numero, Argumento, Funcion, Correl_param.
CREATE TABLE "PARAM" (
  "Numero" TEXT(3) COLLATE NOCASE NOT NULL CHECK(length("Numero")<=3),
  "Argumento" TEXT(15) COLLATE NOCASE NOT NULL CHECK(length("Argumento")<=15),
  "Funcion" TEXT(255) COLLATE NOCASE CHECK(length("Funcion")<=255),
  "Correl_param" TEXT(3) COLLATE NOCASE CHECK(length("Correl_param")<=3),
  CONSTRAINT "PK_PARAM" PRIMARY KEY ("Numero","Argumento")
);

-- Taxpayers and the user each one is assigned to. The taxpayer list reads the
-- number and the name as the second and fourth columns. Tip_contrib (kind of
-- taxpayer) is read by no program; it keeps the name in the fourth place.
CREATE TABLE "CONT" (
  "Tip_doc_d" TINYINT NOT NULL CHECK("Tip_doc_d" BETWEEN 0 AND 255),
  "Doc_id_d" TEXT(15) COLLATE NOCASE NOT NULL CHECK(length("Doc_id_d")<=15),
  "Tip_contrib" TEXT(2) COLLATE NOCASE CHECK(length("Tip_contrib")<=2),
  "Nombre" TEXT(100) COLLATE NOCASE CHECK(length("Nombre")<=100),
  "Usuario" TEXT(50) COLLATE NOCASE CHECK(length("Usuario")<=50),
  CONSTRAINT "PK_CONT" PRIMARY KEY ("Tip_doc_d","Doc_id_d")
);

-- Users of the installation and their type ("0" sees every taxpayer).
-- No password column: no program of the system checks one.
CREATE TABLE "CLAVES" (
  "Usuario" TEXT(50) COLLATE NOCASE NOT NULL CHECK(length("Usuario")<=50),
  "Tipo" TEXT(1) COLLATE NOCASE NOT NULL CHECK(length("Tipo")<=1),
  CONSTRAINT "PK_CLAVES" PRIMARY KEY ("Usuario")
);

-- Message texts by four-digit code.
CREATE TABLE "ERROR" (
  "CodError" TEXT(4) COLLATE NOCASE NOT NULL CHECK(length("CodError")<=4),
  "DescError" TEXT(255) COLLATE NOCASE CHECK(length("DescError")<=255),
  CONSTRAINT "PK_ERROR" PRIMARY KEY ("CodError")
);

-- One row per report file ever written. File names are unique over all
-- report codes, so the file name is the key: of two programs registering at
-- the same moment with the same number, the second is refused instead of
-- sharing a file. Doc_id_d takes the 15 columns of a command line.
CREATE TABLE "SPOOL" (
  "CodRep" TEXT(6) COLLATE NOCASE NOT NULL CHECK(length("CodRep")<=6),
  "Secuencia" TEXT(6) COLLATE NOCASE NOT NULL CHECK(length("Secuencia")<=6),
  "Archivo" TEXT(12) COLLATE NOCASE NOT NULL CHECK(length("Archivo")<=12),
  "Fecha" DATETIME,
  "Usuario" TEXT(50) COLLATE NOCASE CHECK(length("Usuario")<=50),
  "TIP_DOC_D" SMALLINT CHECK("TIP_DOC_D" BETWEEN -32768 AND 32767),
  "Doc_id_d" TEXT(15) COLLATE NOCASE CHECK(length("Doc_id_d")<=15),
  CONSTRAINT "PK_SPOOL" PRIMARY KEY ("Archivo")
);

-- Report codes. The installer adds rows by position: code, description, 1.
-- The third column's name is ours (Activo: 1 for a report in use).
CREATE TABLE "Reportes" (
  "CodRep" TEXT(6) COLLATE NOCASE NOT NULL CHECK(length("CodRep")<=6),
  "DescRep" TEXT(100) COLLATE NOCASE CHECK(length("DescRep")<=100),
  "Activo" TINYINT CHECK("Activo" BETWEEN 0 AND 255),
  CONSTRAINT "PK_Reportes" PRIMARY KEY ("CodRep")
);

-- Tables that make up a sent return of a form number, loaded by the
-- installer from the sent-table list file by position. Fields 5 to 7 of the
-- file are bytes, fields 8 to 13 double-precision numbers.
CREATE TABLE "envio_t" (
  "formulario" TEXT(4) COLLATE NOCASE NOT NULL CHECK(length("formulario")<=4),
  "tabla_o" TEXT(30) COLLATE NOCASE NOT NULL CHECK(length("tabla_o")<=30),
  "tabla_d" TEXT(30) COLLATE NOCASE CHECK(length("tabla_d")<=30),
  "tabla_ext" TEXT(30) COLLATE NOCASE CHECK(length("tabla_ext")<=30),
  "indice" TINYINT CHECK("indice" BETWEEN 0 AND 255),
  "obliga" TINYINT CHECK("obliga" BETWEEN 0 AND 255),
  "c_tip_doc_d" TINYINT CHECK("c_tip_doc_d" BETWEEN 0 AND 255),
  "c_doc_id_d" DOUBLE,
  "c_Formulario" DOUBLE,
  "c_periodo" DOUBLE,
  "c_estado" DOUBLE,
  "c_envio" DOUBLE,
  "c_semana" DOUBLE,
  CONSTRAINT "PK_envio_t" PRIMARY KEY ("formulario","tabla_o")
);
